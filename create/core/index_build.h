// Building one of the collection's eleven signature index files from base.db1
// or base.db2, without windows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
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
    std::function<void(std::uint32_t recNo)> addFailed;  // the index failed at this record
    std::function<void()> beforeClose;                   // after the last record
};

struct IndexBuilt {
    std::uint32_t added = 0;  // records added before the end or the failure
    bool whole = false;       // complete and in place of the old file
};

// Builds `def.file` anew over `t` from its record 1: one trimmed field text
// per record, in table order, while each add returns the table's record
// number. The new index is written into a file beside it (its name and
// ".new") and put in its place only when complete, so that the file of that
// name is always a whole index, old or new. On the first add that does not
// return the record number (an engine error such as a full disk or a file
// that could not be created, or a record number the skip passed over), when
// the old file is held by another program, or when the finished file cannot
// be closed or put in place, addFailed is called once with the table's
// record number and the old file stays as it was. Leaves `t` at its end (or
// on the failing record). Fails with the table's error when the field is
// missing or the table cannot be read.
table::Result<IndexBuilt> buildIndex(const IndexDef& def, table::Table& t, const IndexHooks& hooks);

// The name of the file an index is built in: `file` and ".new".
std::string buildingFileOf(std::string_view file);

}  // namespace create
