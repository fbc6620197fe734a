/*
 * Tests the issue tables on fresh files in a per-process temporary folder. It checks the built-in
 * rows and their order, and prefix matching on the padded issue number, including trimming and
 * dropping blank codes. It also checks reading ticks in record order and clearing them on a filled
 * check list.
 */
#include "create/core/issue_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "create/core/issue_codes.h"
#include "platform/table/create.h"

namespace {

namespace fs = std::filesystem;

class IssueTables : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("create-issues-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Creates the table with the given fields and opens it; returns nullptr if the open fails.
    std::unique_ptr<table::Table> make(const char* file, const table::Structure& fields) {
        const std::string path = (dir / file).string();
        EXPECT_TRUE(table::createTable(path, fields));
        auto t = table::Table::open(path);
        EXPECT_TRUE(t) << t.status().message();
        return t ? std::move(*t) : nullptr;
    }

    fs::path dir;
};

TEST_F(IssueTables, BuiltInTableHoldsTheIssuesCodesInOrder) {
    const auto rows = create::builtInIssueCodeRows();
    ASSERT_EQ(rows.size(), 313u);
    EXPECT_EQ(create::builtInIssues().size(), 114u);
    // Checks the first and last of the 313 rows, to show the rows run issue by issue in order.
    EXPECT_EQ(rows.front().issue + rows.front().code, "001A01B");
    EXPECT_EQ(rows.back().issue + rows.back().code, "114G06G");
    auto codes = make("mpk.dbf", create::issueCodeEntryStructure());
    ASSERT_TRUE(create::fillIssueCodes(*codes));
    std::vector<std::string> got;
    // Issue 113 has exactly these eight codes, in row order.
    ASSERT_TRUE(create::appendIssueCodes(*codes, "113", got));
    EXPECT_EQ(got, (std::vector<std::string>{"A01B", "A01C", "A01D", "A01F", "A01G", "A01H", "A01M",
                                             "A01N"}));
    got.clear();
    ASSERT_TRUE(create::appendIssueCodes(*codes, "114", got));
    ASSERT_EQ(got.size(), 80u);
    // got[69] is the 70th of issue 114's 80 codes.
    EXPECT_EQ(got[69], "F42B35/");
}

TEST_F(IssueTables, CodesOfAnIssueAreTheRowsBeginningWithItsThreeDigits) {
    auto codes = make("mpk.dbf", create::issueCodeEntryStructure());
    // Each row tests one case: "015" is found by "15"; the three "001" rows and "0011" are found
    // by "1"; "  A01C " is trimmed; "" is dropped; "01" and "002" match none of the keys.
    const std::pair<const char*, const char*> rows[] = {
        {"001", "A01B"}, {"015", "B21"}, {"001", "  A01C "}, {"001", ""},
        {"0011", "X"},   {"01", "Y"},    {"002", "A01N"},
    };
    for (const auto& [issue, code] : rows) {
        ASSERT_TRUE(codes->append());
        ASSERT_TRUE(codes->setString("VYP", issue));
        ASSERT_TRUE(codes->setString("MPK", code));
    }
    std::vector<std::string> got;
    // Appended to what the list holds; blanks around a code go, a blank code
    // is no code; "0011" begins with "001", "01" does not.
    ASSERT_TRUE(create::appendIssueCodes(*codes, "15", got));
    ASSERT_TRUE(create::appendIssueCodes(*codes, "1", got));
    ASSERT_TRUE(create::appendIssueCodes(*codes, "99", got));
    // B21 comes first because results are appended call by call. "99" becomes "099" and adds
    // nothing.
    EXPECT_EQ(got, (std::vector<std::string>{"B21", "A01B", "A01C", "X"}));
}

TEST_F(IssueTables, TicksAreReadInRecordOrderAndClearedEverywhere) {
    auto list = make("vyp.dbf", create::issueEntryStructure());
    ASSERT_TRUE(create::fillIssueList(*list));
    ASSERT_EQ(list->recordCount(), 114u);
    // Ticks are set out of order, but they are read back in record order; in a fresh list, record
    // n has ID n.
    for (std::uint32_t n : {113u, 1u, 15u}) {
        list->goTo(n);
        ASSERT_TRUE(list->setLogical("TO_W", true));
    }
    auto ticked = create::tickedIssues(*list);
    ASSERT_TRUE(ticked);
    EXPECT_EQ(*ticked, (std::vector<std::int32_t>{1, 15, 113}));
    ASSERT_TRUE(create::clearTicks(*list));
    // clearTicks leaves the list standing at its top, record 1.
    EXPECT_EQ(list->recNo(), 1u);
    EXPECT_TRUE(create::tickedIssues(*list)->empty());
}

}  // namespace
