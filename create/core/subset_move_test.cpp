#include "create/core/subset_move.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "create/collection_fixture.h"

namespace {

namespace fs = std::filesystem;
using Outcome = create::SubsetMove::Outcome;

// What the move does before its first new name (the old collection's marks
// and indexes go there) runs only when the move goes ahead, while none of
// the collection's names is taken yet, so that a process killed right after
// the move leaves nothing of the old collection beside the new tables.
TEST(SubsetMove, WhatComesBeforeTheMoveRunsFirstAndOnlyWhenItGoesAhead) {
    const fs::path dir = fs::temp_directory_path() / ("create-move-" + std::to_string(::getpid()));
    const struct Case {
        const char* name;
        const char* inTheWay;  // a collection file already there
        bool fails;            // the step before the move fails
        Outcome outcome;
        int calls;
        bool moved;
    } cases[] = {
        {"moved", nullptr, false, Outcome::Moved, 1, true},
        {"a collection file in the way", "base.fpt", false, Outcome::TargetExists, 0, false},
        {"what comes first fails", nullptr, true, Outcome::Failed, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        create::testing::InFolder in(dir);
        for (const char* f : {"base2.db1", "base2.db2", "base2.fpt"}) std::ofstream(f) << f;
        if (c.inTheWay) std::ofstream(c.inTheWay) << "old";
        int calls = 0;
        const create::SubsetMove move = create::moveSubsetToCollection([&] {
            ++calls;
            for (const char* f : {"base.db1", "base.db2"}) EXPECT_FALSE(fs::exists(f)) << f;
            return c.fails ? os::Status::failure("refused") : os::Status::success();
        });
        EXPECT_EQ(move.outcome, c.outcome);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(fs::exists("base.db1"), c.moved);
        EXPECT_EQ(fs::exists("base2.db1"), !c.moved);
        EXPECT_EQ(fs::exists("base.db2"), c.moved);
    }
    fs::remove_all(dir);
}

}  // namespace
