// Building one index file over a fixture table.
#include "create/core/index_build.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
    // A directory named by process id, emptied first, keeps concurrent runs apart.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("create-indexing-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The hiding switch is global, so each test sets it back to off.
        table::setDeletedHidden(false);
        fs::remove_all(dir);
    }
    // Five records; the third is marked deleted.
    std::unique_ptr<table::Table> documents() {
        std::vector<Row> rows(5, Row{{{"F11", "AB"}}});
        // The deleted third record is the one the hiding switch acts on.
        rows[2].deleted = true;
        create::testing::writeTable(dir / "base.db1", collection::kDocumentRecord, rows);
        auto t = table::Table::open((dir / "base.db1").string());
        EXPECT_TRUE(t);
        return std::move(t.value());
    }
    fs::path dir;
    // Descriptor that holds the shared lock in the held case.
    int held = -1;
};

TEST_F(BuildIndex, DeletedRecordIsIndexedUnlessHiddenWhichEndsTheIndex) {
    const struct {
        bool hidden;
        std::uint32_t added;
        std::vector<std::uint32_t> failures;
        bool whole;
    } cases[] = {
        {false, 5, {}, true},
        // Skipping passes over record 3, so record 4 would get index record 3.
        {true, 2, {4}, false},
    };
    // Each case reopens the table and removes the index file, so no case sees another's output.
    for (const auto& c : cases) {
        auto t = documents();
        table::setDeletedHidden(c.hidden);
        const std::string file = (dir / "i11.hsx").string();
        fs::remove(file);
        std::vector<std::uint32_t> failures;
        int closes = 0;
        const auto built =
            create::buildIndex({file, 1, "F11", 1, "F11"}, *t,
                               {.pump = {},
                                .addFailed = [&](std::uint32_t n) { failures.push_back(n); },
                                .beforeClose = [&] { ++closes; }});
        ASSERT_TRUE(built) << c.hidden;
        EXPECT_EQ(built->added, c.added) << c.hidden;
        EXPECT_EQ(built->whole, c.whole) << c.hidden;
        EXPECT_EQ(failures, c.failures) << c.hidden;
        // The table never fails here, so beforeClose runs once in both cases.
        EXPECT_EQ(closes, 1) << c.hidden;
        // A failed index leaves no file of its own, whole or half.
        EXPECT_EQ(fs::exists(file), c.whole) << c.hidden;
        if (c.whole) {
            // Five added records at 16 bytes each, the key-size-1 signature width, on top of 512
            // give 592.
            EXPECT_EQ(fs::file_size(file), 512 + 16 * 5) << c.hidden;
        }
        EXPECT_FALSE(fs::exists(file + ".new")) << c.hidden;
    }
}

TEST_F(BuildIndex, AFailedBuildKeepsTheOldFile) {
    auto t = documents();
    const std::string file = (dir / "i13.hsx").string();
    const std::string old = "an old index";
    // Content that is not an index at all, so any rewrite would show in the final comparison.
    std::ofstream(file) << old;
    const struct {
        const char* what;
        std::function<void()> before, after;
    } cases[] = {
        // Another program holds it: nothing is built.
        {"held", [&] { held = ::open(file.c_str(), O_RDONLY), ::flock(held, LOCK_SH); },
         [&] { ::close(held); }},
        // The new file cannot be made beside it.
        {"no room for the new file", [&] { fs::create_directory(file + ".new"); },
         [&] { fs::remove(file + ".new"); }},
    };
    for (const auto& c : cases) {
        // before() sets up the obstacle: a shared flock on the file, or a directory where the
        // ".new" file would go.
        c.before();
        std::vector<std::uint32_t> failures;
        const auto built =
            create::buildIndex({file, 1, "F13", 1, "F13"}, *t,
                               {.pump = {},
                                .addFailed = [&](std::uint32_t n) { failures.push_back(n); },
                                .beforeClose = {}});
        // after() drops the lock or the directory before the checks and the next case.
        c.after();
        ASSERT_TRUE(built) << c.what;
        EXPECT_FALSE(built->whole) << c.what;
        // Both obstacles stop the build before any add succeeds, so the one failure is at record
        // 1.
        EXPECT_EQ(failures, std::vector<std::uint32_t>{1}) << c.what;
        std::ifstream in(file);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old) << c.what;
    }
}

TEST_F(BuildIndex, CandidateWalkFollowsTheTableHidingSwitch) {
    const std::string file = (dir / "walk.hsx").string();
    const int h = hsx::HS_CREATE(file, 10, 1, true, 2);
    ASSERT_GE(h, 0);
    // The extra true argument makes entry 1 the one the walk passes over while hiding is on; entry
    // 2 is added plainly.
    ASSERT_EQ(hsx::HS_ADD(h, "AB", true), 1);
    ASSERT_EQ(hsx::HS_ADD(h, "AB"), 2);
    for (bool hidden : {false, true}) {
        // The switch is read on each walk, so flipping it between walks changes which entry comes
        // next.
        table::setDeletedHidden(hidden);
        ASSERT_EQ(hsx::HS_SET(h, "AB"), 1);
        EXPECT_EQ(hsx::HS_NEXT(h), hidden ? 2 : 1) << hidden;
    }
    hsx::HS_CLOSE(h);
}

}  // namespace
