// The document table and its upper-case twin (base.db1 and base.db2, or the
// subset pair base2.db1 and base2.db2) belong together record by record: record
// n of one is record n of the other. Every step that reads or writes the pair
// checks that first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/table/table.h"

namespace create {

// The table's file name without its folder, as the boxes name it.
std::string tableFileName(const table::Table& t);

// Nothing when both tables hold the same number of records; otherwise the
// text of the stop box (code page 1251) naming both files and both counts:
// "Число записей в base.db1 и base.db2 различается." and a line with the counts.
std::optional<std::string> pairMismatch(const table::Table& documents, const table::Table& upper);

// The collection's pair between the two merges: the first has appended the
// source's documents to `documents`, the second is to append `twins` records
// of `sourceUpper` to `upper`. Nothing when `documents` holds as many records
// as `upper` and those twins together; otherwise the text of the stop box
// naming the three files and the counts (`twins` for the source).
std::optional<std::string> mergeMismatch(const table::Table& documents, const table::Table& upper,
                                         const table::Table& sourceUpper, std::uint32_t twins);

}  // namespace create
