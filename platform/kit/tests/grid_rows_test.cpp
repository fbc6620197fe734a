// The compact row store under the grid: what goes in reads back, through
// changes of length and the sort.
#include "platform/kit/grid_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Cells = std::vector<std::string>;

Cells rowOf(const kit::GridRows& rows, std::size_t r) {
    Cells cells;
    for (std::size_t c = 0; c < rows.columns(); ++c) cells.emplace_back(rows.cell(r, c));
    return cells;
}

TEST(GridRows, CellsReadBackAsAppended) {
    struct Case {
        Cells given;
        Cells stored;
    };
    const std::string nul("a\0b", 3);
    const std::string wide(200, '\xE9');     // a length of two bytes
    const std::string wider(70000, '\xFF');  // three
    const std::vector<Case> cases = {
        {{"A61K 35/00", "RU 2001001     ", "C1"}, {"A61K 35/00", "RU 2001001     ", "C1"}},
        {{"x"}, {"x", "", ""}},                   // missing cells are empty
        {{"1", "2", "3", "4"}, {"1", "2", "3"}},  // extra ones are dropped
        {{"", "", ""}, {"", "", ""}},
        {{wide, nul, wider}, {wide, nul, wider}},
        {{}, {"", "", ""}},
    };
    kit::GridRows rows(3);
    for (const Case& c : cases) rows.append(c.given);
    rows.append({"\xFF\xE0", "", "last"});
    ASSERT_EQ(rows.size(), cases.size() + 1);
    for (std::size_t r = 0; r < cases.size(); ++r) {
        EXPECT_EQ(rowOf(rows, r), cases[r].stored) << "row " << r;
        EXPECT_EQ(rows.row(r), cases[r].stored) << "row " << r;
    }
    EXPECT_EQ(rows.row(cases.size()), (Cells{"\xFF\xE0", "", "last"}));
}

TEST(GridRows, ChangedCellsLeaveTheOtherCellsAlone) {
    constexpr std::size_t kRows = 3000;
    kit::GridRows rows(3);
    std::vector<Cells> expected;
    for (std::size_t r = 0; r < kRows; ++r) {
        expected.push_back({std::to_string(r), ".F.", "tail " + std::to_string(r)});
        rows.append(expected.back());
    }
    rows.setCell(5, 1, ".T.");  // the same length: in place
    expected[5][1] = ".T.";
    // Every change of length moves a row: 40 rounds would leave some 18 MB of
    // moved rows behind if they were never dropped.
    for (int round = 1; round <= 40; ++round) {
        for (std::size_t r = 0; r < kRows; ++r) {
            if (r == 5) continue;
            std::string value(round % 2 ? 100 : 50, static_cast<char>('a' + round % 26));
            rows.setCell(r, 1, value);
            expected[r][1] = value;
        }
        rows.setCell(7, 0, "");  // shorter, down to empty
        expected[7][0] = "";
    }
    for (std::size_t r = 0; r < kRows; ++r) ASSERT_EQ(rowOf(rows, r), expected[r]) << "row " << r;
    EXPECT_LT(rows.bytes(), std::size_t(2) << 20);
}

TEST(GridRows, SortIsStableInCodePageOrderBothWays) {
    kit::GridRows rows(2);
    // Keys: Cyrillic я, а (0xFF, 0xE0) after Latin; equal keys keep their order.
    const Cells keys = {"\xFF", "b", "\xE0", "b", "a", "\xE0"};
    for (std::size_t i = 0; i < keys.size(); ++i) rows.append({keys[i], std::to_string(i)});
    const auto order = [&rows] {
        std::string ids;
        for (std::size_t r = 0; r < rows.size(); ++r) ids += rows.cell(r, 1);
        return ids;
    };
    EXPECT_EQ(rows.sortBy(0, true, 2), 3u);  // row 2 (а, id 2) comes fourth
    EXPECT_EQ(order(), "413250");
    EXPECT_EQ(rows.sortBy(0, false, 0), 5u);  // the first row ("a", id 4) goes last
    EXPECT_EQ(order(), "025134");
    EXPECT_EQ(rows.sortBy(1, true, 99), 99u);
    EXPECT_EQ(order(), "012345");
}

}  // namespace
