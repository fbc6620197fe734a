/*
 * Checks that both padding helpers leave texts at or beyond the width unchanged, and that moved
 * entries replace the result in the order they were moved. Also checks that roomForOneMore
 * reserves a long set once, so its buffer never moves, and that trimRight cuts only trailing
 * blanks.
 */
#include "arv3/core/search_result_set.h"

#include <gtest/gtest.h>

#include "arv3/core/trim.h"

namespace arv3 {
namespace {

struct SpaceCase {
    const char* text;
    std::size_t width;
    const char* bSpace;
    const char* topSpace;
};

class SpaceTest : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(SpaceTest, PadsUpToTheWidthAndKeepsLongerTexts) {
    const SpaceCase& c = GetParam();
    EXPECT_EQ(B_SPACE(c.text, c.width), c.bSpace);
    EXPECT_EQ(TOP_SPACE(c.text, c.width), c.topSpace);
}

// The empty text shows that both helpers pad the whole width when there is nothing to keep.
INSTANTIATE_TEST_SUITE_P(Cases, SpaceTest,
                         ::testing::Values(SpaceCase{"AB", 5, "AB   ", "   AB"},
                                           SpaceCase{"ABCDE", 5, "ABCDE", "ABCDE"},
                                           SpaceCase{"ABCDEF", 3, "ABCDEF", "ABCDEF"},
                                           SpaceCase{"", 2, "  ", "  "}));

// Only the record number is set; the tests tell entries apart by it.
ResultEntry entry(std::uint32_t record) {
    ResultEntry e;
    e.N4 = record;
    return e;
}

TEST(ResultSetTest, KeptEntriesReplaceTheResultInTheirOrder) {
    ResultSet result = {entry(3), entry(5), entry(8)};
    ResultSet kept;
    ALLVREMPLUS(result, 0, kept);
    ALLVREMPLUS(result, 2, kept);
    REMASSIV(result, kept);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].N4, 3u);
    EXPECT_EQ(result[1].N4, 8u);
    EXPECT_TRUE(kept.empty());
}

TEST(ResultSetTest, ALongSetTakesItsRoomOnceAndNeverMoves) {
    constexpr std::size_t kMost = 10000;
    ResultSet set;
    const ResultEntry* at = nullptr;
    for (std::uint32_t n = 1; n <= kMost; ++n) {
        roomForOneMore(set, kMost);
        ASSERT_LT(set.size(), set.capacity());
        set.push_back(entry(n));
        // The buffer address is taken after the 4096 mark, when the full room is already reserved;
        // it must still be the same at the end.
        if (n == 5000) at = set.data();
    }
    EXPECT_EQ(set.capacity(), kMost);  // not twice what it needs
    EXPECT_EQ(set.data(), at);
    EXPECT_EQ(set.back().N4, kMost);
}

TEST(ResultSetTest, TrimRightKeepsLeadingBlanks) {
    EXPECT_EQ(trimRight(" A B  "), " A B");
    EXPECT_EQ(trimRight("   "), "");
}

}  // namespace
}  // namespace arv3
