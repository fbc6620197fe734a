// The collection's pair as the deletion, pack and duplicate steps open and pack
// it: base.db1 with its upper-case twin base.db2.
#pragma once

#include <cstdint>

#include "platform/table/table.h"

namespace create {

struct CollectionPair {
    table::Table& documents;  // base.db1, area 1, MAINBASE
    table::Table& upper;      // base.db2, area 2, RUSBASE
};

// Closes all tables, then opens base.db2 in area 2 and base.db1 in area 1,
// both exclusively; area 1 stays selected. A table that cannot be opened
// (missing, or held by another program) ends the program through the error
// handler before anything is changed.
CollectionPair openCollectionPair();

// packPair over the pair (both packed or neither; a record marked in either
// leaves both); returns the records removed. The caller has checked the
// counts (pairIsWhole). An engine error goes to the error handler.
std::uint32_t packCollectionPair(const CollectionPair& pair);

}  // namespace create
