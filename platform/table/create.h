// Creating a table file (and its memo file) from a field list.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/table/field.h"
#include "platform/table/status.h"

namespace table {

// Creates the table `path` with the given fields and no record, and its memo
// file (memoPathFor(path)) when a field is a memo. An existing table of that
// name is replaced, its memo file included; the files are written beside the
// old ones and renamed into place, so a crash leaves the old or the new table.
// Fails with SharingViolation when another open holds the existing table,
// InvalidArgument when the structure is unusable (no field, a bad name or
// width, header or record longer than 65,535 bytes), IoError otherwise.
// Leaves nothing open.
Status createTable(const std::string& path, std::span<const FieldDef> fields);

// The table's name with its extension replaced by `extension` (".fpt").
std::string pathWithExtension(const std::string& tablePath, std::string_view extension);

// The memo file of a table: the table's name with its extension replaced by
// ".fpt" ("base.db1" -> "base.fpt", "sp1.dbf" -> "sp1.fpt", "x" -> "x.fpt").
std::string memoPathFor(const std::string& tablePath);

}  // namespace table
