// The pair check of the steps that read or write base.db1 and base.db2.
#pragma once

#include <memory>
#include <string_view>

#include "platform/table/table.h"

namespace create {

// True when both tables hold the same number of records; otherwise shows the
// stop box naming both counts and returns false: the step then changes nothing.
bool pairIsWhole(const table::Table& documents, const table::Table& upper);

// pairIsWhole after dropHalfPair: the check of a step that opened the pair.
// A half pair that cannot be dropped (a read-only open) is refused like any
// other mismatch.
bool pairReady(table::Table& documents, table::Table& upper);

// The second merge's check of the collection's pair: base.db1 holds the
// records of base.db2 and of the source's twins still to come (mergeMismatch);
// otherwise the stop box naming the three counts, and false.
bool pairAwaitsTwins(const table::Table& documents, const table::Table& upper,
                     const table::Table& sourceUpper);

// Opens `file`, the other half of a pair of which a step holds one table,
// exclusively for the check alone; the caller drops it after the check. A
// table that cannot be opened (missing, held by another program) ends the
// program through the error handler, as the step's own opens do.
std::unique_ptr<table::Table> openForCheck(std::string_view file);

}  // namespace create
