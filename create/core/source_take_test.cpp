/*
 * Checks SourceTake's arithmetic on hand-made takes and on invalid runs, then checks takeOf on a
 * six-record table with four records marked deleted. That table is walked with hiding off and on,
 * from either start.
 */
#include "create/core/source_take.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "create/collection_fixture.h"
#include "create/document_rows_fixture.h"
#include "platform/table/hiding.h"

namespace create {
namespace {

// Chains next() from 0 until it returns 0, so each case can compare what next() yields with what
// taken() counts.
std::vector<std::uint32_t> takenRecords(const SourceTake& take) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t n = take.next(0); n != 0; n = take.next(n)) out.push_back(n);
    return out;
}

// Trace of the fourth case: next(0) tries 1, which {2,2} does not hold; next(1) tries 2, held, so
// it jumps to 3; next(3) tries 4, held by {4,5}, and 6 exceeds 5, so it returns 0. The records
// taken are 1 and 3.
TEST(SourceTake, RecordsTakenAroundThePassedRuns) {
    const struct {
        SourceTake take;
        std::vector<std::uint32_t> taken;
    } cases[] = {
        {{0, {}}, {}},
        {{3, {}}, {1, 2, 3}},
        {{5, {{1, 2}}}, {3, 4, 5}},
        {{5, {{2, 2}, {4, 5}}}, {1, 3}},
        {{4, {{1, 4}}}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.take.wellFormed());
        EXPECT_EQ(takenRecords(c.take), c.taken);
        EXPECT_EQ(c.take.taken(), c.taken.size());
    }
    // Each case breaks one rule: a run from 0, a first after its last, a run past records, two
    // touching runs (3 is 2 + 1), and runs out of order.
    for (const SourceTake& bad :
         {SourceTake{3, {{0, 1}}}, SourceTake{3, {{2, 1}}}, SourceTake{3, {{3, 4}}},
          SourceTake{5, {{1, 2}, {3, 3}}}, SourceTake{5, {{2, 3}, {1, 1}}}}) {
        EXPECT_FALSE(bad.wellFormed());
    }
}

// The walk passes over deleted records only while they are hidden, the
// first and the last included.
TEST(SourceTake, TheWalkFollowsTheHiding) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("create-take-" + std::to_string(::getpid()));
    testing::InFolder in(dir);
    std::vector<testing::Row> rows(6, testing::Row{{{"F11", "1"}}});
    testing::writeTable("base2.db1", collection::kDocumentRecord, rows);
    {
        auto t = table::Table::open("base2.db1");
        ASSERT_TRUE(t);
        // Deleting the first record, the last one and the pair 3 and 4 gives one passed run at
        // each end and one inside.
        for (std::uint32_t n : {1u, 3u, 4u, 6u}) {
            (*t)->goTo(n);
            ASSERT_TRUE((*t)->setDeleted(true));
        }
    }
    for (const bool hidden : {false, true}) {
        table::setDeletedHidden(hidden);
        auto t = table::Table::open("base2.db1");
        ASSERT_TRUE(t);
        const auto take = takeOf(**t);
        ASSERT_TRUE(take);
        const SourceTake want =
            hidden ? SourceTake{6, {{1, 1}, {3, 4}, {6, 6}}} : SourceTake{6, {}};
        EXPECT_EQ(*take, want);
        EXPECT_TRUE((*t)->eof());
        // The copy's walk starts on record 1, whatever its mark.
        const auto fromOne = takeOf(**t, WalkStart::RecordOne);
        ASSERT_TRUE(fromOne);
        // goTo(1) lands on record 1 even while it is hidden, so only {3,4} and {6,6} are passed.
        EXPECT_EQ(*fromOne, (hidden ? SourceTake{6, {{3, 4}, {6, 6}}} : SourceTake{6, {}}));
    }
    // setDeletedHidden takes no table, so it is put back to off for whatever runs after this test.
    table::setDeletedHidden(false);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace create
