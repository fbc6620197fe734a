// The pair check of the steps that read or write base.db1 and base.db2.
#pragma once

#include "platform/table/table.h"

namespace create {

// True when both tables hold the same number of records; otherwise shows the
// stop box naming both counts and returns false: the step then changes nothing.
bool pairIsWhole(const table::Table& documents, const table::Table& upper);

// pairIsWhole after dropHalfPair: the check of a step that opened the pair.
// A half pair that cannot be dropped (a read-only open) is refused like any
// other mismatch.
bool pairReady(table::Table& documents, table::Table& upper);

}  // namespace create
