// The import as it was before its row loop was reworked, kept as the
// benchmark's baseline in the same run: every column of a row read through
// SQLGetData into a fresh cell, converted from UTF-16 one character at a
// time, then a blank record appended and one write per mapped field.
#pragma once

#include <string>

#include "create/core/import_profiles.h"
#include "platform/table/table.h"

namespace bench {

// Imports every row of `table` over the ODBC connection string into
// `staging` by `profile`; returns the rows imported, or -1 with a message on
// stderr.
long referenceImport(const std::string& connectionString, const std::string& table,
                     create::ImportProfile profile, table::Table& staging);

}  // namespace bench
