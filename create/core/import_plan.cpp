/*
 * Works out once per result set which slots mapRow's rules would fill, then rewrites only those
 * slots of one reused blank record for each row.
 */
#include "create/core/import_plan.h"

#include <algorithm>
#include <cstring>

#include "create/core/scan_support.h"

namespace create {

table::Result<ImportPlan> ImportPlan::make(ImportProfile profile, const ColumnLookup& lookup,
                                           const table::Table& staging) {
    ImportPlan plan;
    plan.image_ = staging.blankRecord();
    for (const ColumnMapping& m : profileColumns(profile)) {
        const std::optional<SourceColumn> column = lookup(m.column);
        // An absent column is left out here, even one the profile copies without a test.
        if (!column) continue;
        if (m.rule == ColumnRule::IfCharacter && column->type != sql::ColumnType::Character)
            continue;
        const int field = staging.fieldIndex(m.field);
        if (field < 0)
            return table::Status::error(table::StatusCode::InvalidArgument,
                                        staging.path() + ": no field " + std::string(m.field));
        plan.slots_.push_back({column->index, staging.fieldOffset(field),
                               std::size_t(staging.structure()[std::size_t(field)].width), m.trim});
    }
    return plan;
}

void ImportPlan::place(const Slot& slot, std::string_view value) {
    if (slot.trim) value = trimBlanks(value);
    char* field = image_.data() + slot.offset;
    const std::size_t n = std::min(value.size(), slot.width);
    if (n) std::memcpy(field, value.data(), n);
    // Example: with width 10, the value "v3" leaves "v3" and eight blanks, and a 9002-character
    // value keeps its first 10, so no earlier row's text survives in a planned field.
    std::memset(field + n, ' ', slot.width - n);
}

}  // namespace create
