// Building one index file over a fixture table.
#include "create/core/index_build.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/document_rows_fixture.h"
#include "hsx/hsx.h"
#include "platform/table/hiding.h"

namespace {

namespace fs = std::filesystem;
using create::testing::Row;

class BuildIndex : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("create-indexing-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        table::setDeletedHidden(false);
        fs::remove_all(dir);
    }
    // Five records; the third is marked deleted.
    std::unique_ptr<table::Table> documents() {
        std::vector<Row> rows(5, Row{{{"F11", "AB"}}});
        rows[2].deleted = true;
        create::testing::writeTable(dir / "base.db1", collection::kDocumentRecord, rows);
        auto t = table::Table::open((dir / "base.db1").string());
        EXPECT_TRUE(t);
        return std::move(t.value());
    }
    fs::path dir;
};

TEST_F(BuildIndex, DeletedRecordIsIndexedUnlessHiddenWhichEndsTheIndex) {
    const struct {
        bool hidden;
        std::uint32_t added;
        std::vector<std::uint32_t> failures;
        std::uintmax_t signatures;  // the failing record's one included
    } cases[] = {
        {false, 5, {}, 5},
        // Skipping passes over record 3, so record 4 gets index record 3.
        {true, 2, {4}, 3},
    };
    for (const auto& c : cases) {
        auto t = documents();
        table::setDeletedHidden(c.hidden);
        const std::string file = (dir / "i11.hsx").string();
        std::vector<std::uint32_t> failures;
        int closes = 0;
        const auto added =
            create::buildIndex({file, 1, "F11", 1, "F11"}, *t,
                               {.pump = {},
                                .addFailed = [&](std::uint32_t n) { failures.push_back(n); },
                                .beforeClose = [&] { ++closes; }});
        ASSERT_TRUE(added) << c.hidden;
        EXPECT_EQ(*added, c.added) << c.hidden;
        EXPECT_EQ(failures, c.failures) << c.hidden;
        EXPECT_EQ(closes, 1) << c.hidden;
        EXPECT_EQ(fs::file_size(file), 512 + 16 * c.signatures) << c.hidden;
    }
}

TEST_F(BuildIndex, CandidateWalkFollowsTheTableHidingSwitch) {
    const std::string file = (dir / "walk.hsx").string();
    const int h = hsx::HS_CREATE(file, 10, 1, true, 2);
    ASSERT_GE(h, 0);
    ASSERT_EQ(hsx::HS_ADD(h, "AB", true), 1);
    ASSERT_EQ(hsx::HS_ADD(h, "AB"), 2);
    for (bool hidden : {false, true}) {
        table::setDeletedHidden(hidden);
        ASSERT_EQ(hsx::HS_SET(h, "AB"), 1);
        EXPECT_EQ(hsx::HS_NEXT(h), hidden ? 2 : 1) << hidden;
    }
    hsx::HS_CLOSE(h);
}

}  // namespace
