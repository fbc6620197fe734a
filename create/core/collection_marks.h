// Marks of the builder's steps that append to the collection's pair (base.db1
// with base.db2) or cut the subset pair, so that a step killed midway is known
// by the mark it left, never guessed from the record counts. Each mark is a
// small text file beside base.db1 in the current folder (names: files.h),
// written and synced before the step's first write and removed once its
// writes are on disk. Lines end in "\n":
//
//   base.merge  the merge journal: a stage word, then the record counts of
//               base.db1 and base.db2, one a line, in decimal digits:
//                 "first"   "Объединение баз - 1" is appending from these counts
//                 "second"  "Объединение баз - 2" is appending from these counts
//                 "between" the first merge has ended: base.db1 is ahead of
//                           base.db2 by the twins the second is to append
//   base.copy   the copy from sp1.dbf is appending: "copy", then the counts it
//               started from, as above
//   base2.cut   the subset cut is writing base2.db1 and base2.db2: "cut"
//
// A step that finds "first", "second" or "copy" cuts the tables back to the
// counts on the mark (records appended past them are dropped, their memo
// blocks stay unused in the memo file) and goes on from there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/table/table.h"

namespace create {

// The merge journal of a merge about to append, with the counts it starts
// from; merge-1 is `first`.
table::Status startMerge(bool first, std::uint32_t documents, std::uint32_t upper);
// After a merge's appends, once the appended table is committed: "between"
// while base.db1 is ahead of base.db2, no journal when they agree.
table::Status finishMerge(std::uint32_t documents, std::uint32_t upper);

// The copy's mark, with the counts the copy starts from; removed when the
// copy's tables are committed.
table::Status startCopy(std::uint32_t documents, std::uint32_t upper);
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
    bool ready() const { return refusal.empty(); }
};

// The check of a step over the collection's pair, both tables open
// exclusively for writing. A merge killed midway is rolled back to its
// journal's counts (after "second": to "between"); for PairStep::Copy a killed
// copy is rolled back too and its mark removed, for the other steps it is a
// refusal. Then a "between" journal is a refusal except for the second merge,
// whose pair must hold the journal's counts; without a journal the counts must
// agree. A mark that does not fit the tables (fewer records than it names, or
// a table grown that its step leaves alone, or the copy's document table more
// than one record ahead of what it copied) or cannot be read is a refusal,
// and nothing changes. Text in code page 1251.
// Fails with the table's error when a roll-back cannot be written.
table::Result<PairReadiness> readyCollectionPair(table::Table& documents, table::Table& upper,
                                                 PairStep step);

// What the version stamp finds in the current folder, changing nothing: the
// text of a step whose mark is there (a merge or a copy that did not finish),
// or nothing.
std::optional<std::string> unfinishedStep();

}  // namespace create
