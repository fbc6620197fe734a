// Rebuilding the collection header base.set with 100-character name fields.
#pragma once

#include <string>

#include "platform/table/table.h"

namespace create {

enum class HeaderRebuild {
    Rebuilt,
    FieldsMissing,  // not NAME first, B_COUNT, L_ISLB, NV and NAME2 fifth (NAME and NAME2 text)
    NoRecord,       // the header holds no record
};

// Writes the new table `scratch` (base2.set) with the structure of `header`
// but NAME and NAME2 100 characters wide, and one record holding NAME,
// B_COUNT, L_ISLB, NV and NAME2 of the header's first record (a longer name is
// cut at 100). A header without the five fields or without a record is
// neither read further nor written: the outcome says why. `scratch` is closed
// again when this returns; the caller puts it in place.
table::Result<HeaderRebuild> rebuildHeader(table::Table& header, const std::string& scratch);

// Puts `scratch` in place of `header` in one rename (the old header is
// replaced, never first erased).
table::Status replaceHeader(const std::string& scratch, const std::string& header);

}  // namespace create
