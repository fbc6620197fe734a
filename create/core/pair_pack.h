// The one pack of the document table and its upper-case twin (base.db1 with
// base.db2): what is deleted in either leaves both, and both end packed or
// neither, also when the builder is killed midway.
#pragma once

#include <cstdint>

#include "platform/table/table.h"

namespace create {

// Marks record n of both tables deleted.
table::Status markPairDeleted(table::Table& documents, table::Table& upper, std::uint32_t n);

// Packs the pair: a record marked deleted in one table is first marked in the
// other too, then both are packed together (Table::packTogether: both new
// files are written before the first rename, and an open finishes a pack that
// a killed process left). Both tables must be exclusive read-write opens of one
// folder and stem with the same record count; otherwise InvalidArgument and
// nothing changes (the caller shows pairMismatch). Returns the records removed
// from each table; both tables stand at their top afterwards.
table::Result<std::uint32_t> packPair(table::Table& documents, table::Table& upper);

}  // namespace create
