// Building one of the collection's eleven signature index files from base.db1
// or base.db2, without windows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/table/status.h"
#include "platform/table/table.h"

namespace create {

// One index of the set: its file, the work area of its table (1 base.db1,
// 2 base.db2), the indexed field, the key size (1: 16-byte, 3: 64-byte
// signatures) and the label of its progress text and message.
struct IndexDef {
    std::string_view file;
    int area;
    std::string_view field;
    int keySize;
    std::string_view label;
};

// The set in the order of building.
extern const std::array<IndexDef, 11> kIndexDefs;

// What buildIndex leaves to its caller.
struct IndexHooks {
    std::function<void()> pump;                          // after the 100th record, then every 99
    std::function<void(std::uint32_t recNo)> addFailed;  // the add check failed on this record
    std::function<void()> beforeClose;                   // after the last record
};

// Replaces `def.file` by a new index over `t` from its record 1: one trimmed
// field text per record, in table order, while each add returns the table's
// record number. On the first add that does not (an engine error, such as a
// file that could not be created, or a record number the skip passed over),
// addFailed is called and the index stays as far as it got. Leaves `t` at its
// end (or on the failing record). Returns the records added, or the table's
// error when the field is missing or the table cannot be read.
table::Result<std::uint32_t> buildIndex(const IndexDef& def, table::Table& t,
                                        const IndexHooks& hooks);

}  // namespace create
