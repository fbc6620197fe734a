// Marks of the builder's steps that append to the collection's pair (base.db1
// with base.db2) or cut the subset pair, so that a step killed midway is known
// by the mark it left, never guessed from the record counts. Each mark is a
// small text file beside base.db1 in the current folder (names: files.h, bytes:
// mark_file.h), written and synced before the step's first write and replaced
// or removed once its writes are on disk:
//
//   base.merge  the merge journal, with the counts of base.db1 and base.db2:
//                 "first"   "Объединение баз - 1" is appending from these counts
//                 "second"  "Объединение баз - 2" is appending from these counts
//                 "between" the first merge has ended: base.db1 is ahead of
//                           base.db2 by the twins the second is to append
//               and what the first merge takes of base2.db1 (source_take.h)
//   base.copy   the copy from sp1.dbf is appending: "copy", the counts it
//               started from and what it takes of sp1.dbf
//   base2.cut   the subset cut is writing base2.db1 and base2.db2: "cut"
//
// A step that finds "first", "second" or "copy" rolls the tables back to the
// counts on the mark and goes on from there; each table is judged on its own,
// so that a roll-back killed midway is finished by the next. It cuts only
// records shown to be the killed step's own (own_records.h): anything else,
// or a mark that is damaged, is refused and nothing is cut.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "create/core/source_take.h"
#include "platform/table/table.h"

namespace create {

// The merge journals: "first" or "second" before a merge's first append, with
// the counts it starts from and what the first merge takes (the second merge
// appends the twins of what the first took); "between" once the first merge's
// appends are committed, also when it took nothing; none once the second's are.
table::Status startFirstMerge(std::uint32_t documents, std::uint32_t upper, const SourceTake& take);
table::Status startSecondMerge(std::uint32_t documents, std::uint32_t upper,
                               const SourceTake& take);
table::Status finishFirstMerge(std::uint32_t documents, std::uint32_t upper,
                               const SourceTake& take);
table::Status finishSecondMerge();

// The copy's mark, with the counts the copy starts from and what it takes of
// its source; removed when the copy's tables are committed.
table::Status startCopy(std::uint32_t documents, std::uint32_t upper, const SourceTake& take);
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

// The source tables that the asking step holds open; a roll-back that needs
// another opens it for reading.
struct StepSources {
    table::Table* subsetDocuments = nullptr;  // base2.db1
    table::Table* subsetUpper = nullptr;      // base2.db2
    table::Table* staging = nullptr;          // sp1.dbf
};

struct PairReadiness {
    std::string restored;  // what a killed step's mark undid: an information box
    std::string refusal;   // why the step must change nothing: a stop box
    // SecondMerge: what it is to take of base2.db2, the twins of what the
    // first merge took.
    std::optional<SourceTake> take;
    bool ready() const { return refusal.empty(); }
};

// The check of a step over the collection's pair, both tables open
// exclusively for writing. Every reason to refuse is found before anything is
// cut. A killed first merge is rolled back for any step but the second merge;
// a killed second merge only for the second merge, to "between"; a killed
// copy only for the copy, its mark removed. Then a "between" journal is a
// refusal except for the second merge, whose pair must hold the journal's
// counts and whose base2.db2 the records the first merge took the twins of;
// without a journal the counts must agree, and the second merge is refused.
// Text in code page 1251. Fails with the table's error when a table cannot be
// read or a roll-back cannot be written.
table::Result<PairReadiness> readyCollectionPair(table::Table& documents, table::Table& upper,
                                                 PairStep step, const StepSources& held = {});

// What the version stamp finds in the current folder, changing nothing: why
// the collection there is not to be stamped (a merge or a copy that did not
// finish, or its mark damaged) and what to do, in sentences whose first
// follows the folder's name and a colon; or nothing.
std::optional<std::string> unfinishedStep();

}  // namespace create
