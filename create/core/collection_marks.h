// Marks of the builder's steps that append to the collection's pair (base.db1
// with base.db2) or cut the subset pair, so that a step killed midway is known
// by the mark it left, never guessed from the record counts. Each mark is a
// small text file beside base.db1 in the current folder (names: files.h, bytes:
// mark_file.h), written and synced before the step's first write and removed
// once its writes are on disk:
//
//   base.merge  the merge journal, with the counts of base.db1 and base.db2:
//                 "first"   "Объединение баз - 1" is appending from these counts
//                 "second"  "Объединение баз - 2" is appending from these counts
//                 "between" the first merge has ended: base.db1 is ahead of
//                           base.db2 by the twins the second is to append
//               and what the first merge takes of base2.db1 (merge_take.h)
//   base.copy   the copy from sp1.dbf is appending: "copy", the counts it
//               started from and the records of sp1.dbf
//   base2.cut   the subset cut is writing base2.db1 and base2.db2: "cut"
//
// A step that finds "first", "second" or "copy" cuts the tables back to the
// counts on the mark (records appended past them are dropped, their memo
// blocks stay unused in the memo file) and goes on from there. A mark is
// trusted only when its bytes pass their check and its counts are ones its
// step can have started from (merge-1 and the copy from a pair in step, the
// second merge from base.db1 ahead by what the first took), and only over
// tables that step can have left; any other is refused and cuts nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "create/core/merge_take.h"
#include "platform/table/table.h"

namespace create {

// The merge journals, written before a merge's first append: the counts it
// starts from and what the first merge takes (the second merge appends the
// twins of what the first took).
table::Status startFirstMerge(std::uint32_t documents, std::uint32_t upper, const MergeTake& take);
table::Status startSecondMerge(std::uint32_t documents, std::uint32_t upper, const MergeTake& take);
// After a merge's appends, once the appended table is committed: "between"
// while base.db1 is ahead of base.db2, no journal when they agree.
table::Status finishMerge(std::uint32_t documents, std::uint32_t upper,
                          const std::optional<MergeTake>& take);

// The copy's mark, with the counts the copy starts from and the records of
// its source; removed when the copy's tables are committed.
table::Status startCopy(std::uint32_t documents, std::uint32_t upper, std::uint32_t source);
table::Status finishCopy();

// The subset cut's mark: base2.db1 and base2.db2 are being written.
table::Status startSubsetCut();
table::Status finishSubsetCut();

// Removes the merge journal and the copy's mark, each that is there, for
// tables that they no longer belong to; the first failure.
table::Status dropPairMarks();

bool copyUnfinished();
bool subsetCutUnfinished();
// The stop box texts (code page 1251) of a collection whose copy, and of a
// subset pair whose cut, did not finish.
std::string copyUnfinishedText();
std::string subsetCutUnfinishedText();

// Which step asks: the copy starts over after a killed copy, the second merge
// takes the pair as the first leaves it; every other step only a whole pair.
enum class PairStep { Other, Copy, SecondMerge };

struct PairReadiness {
    std::string restored;            // what a killed step's mark undid: an information box
    std::string refusal;             // why the step must change nothing: a stop box
    std::uint32_t awaitedTwins = 0;  // SecondMerge: base.db1's lead over base.db2
    // SecondMerge: what the first merge took of base2.db1, when its journal
    // says (a journal of an earlier build does not).
    std::optional<MergeTake> take;
    bool ready() const { return refusal.empty(); }
};

// The check of a step over the collection's pair, both tables open
// exclusively for writing. A merge killed midway is rolled back to its
// journal's counts (after "second": to "between"); for PairStep::Copy a killed
// copy is rolled back too and its mark removed, for the other steps it is a
// refusal. Then a "between" journal is a refusal except for the second merge,
// whose pair must hold the journal's counts; without a journal the counts must
// agree. A mark that is damaged (see above) or does not fit the tables (fewer
// records than it names, a table grown that its step leaves alone or by more
// than the step takes) is a refusal, and nothing changes. Text in code page
// 1251. Fails with the table's error when a roll-back cannot be written.
table::Result<PairReadiness> readyCollectionPair(table::Table& documents, table::Table& upper,
                                                 PairStep step);

// What the version stamp finds in the current folder, changing nothing: why
// the collection there is not to be stamped (a merge or a copy that did not
// finish, or its mark damaged) and what to do, one sentence each, the first
// in lower case to follow the folder's name and a colon; or nothing.
std::optional<std::string> unfinishedStep();

}  // namespace create
