// The staging records of one result set, built by a plan worked out once per
// result set: which column fills which field of the staging record, where,
// over what width.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "create/core/import_profiles.h"
#include "platform/sql/column_type.h"
#include "platform/table/status.h"
#include "platform/table/table.h"

namespace create {

// A column of the result set as the plan finds it: its place and its type.
struct SourceColumn {
    int index;
    sql::ColumnType type;
};

// The column of that name (lower case, any case in the set); nullopt when the
// set has none.
using ColumnLookup = std::function<std::optional<SourceColumn>(std::string_view name)>;

class ImportPlan {
  public:
    // The fields `profile` fills from the result set that `lookup` describes,
    // as mapRow() would pick them row by row, placed as `staging` lays out
    // its records. InvalidArgument when the staging table lacks a field of
    // the profile.
    static table::Result<ImportPlan> make(ImportProfile profile, const ColumnLookup& lookup,
                                          const table::Table& staging);

    // The staging record of the current row, mark byte first: every planned
    // field holds its column's value (value(index), code page 1251) cut at
    // the field's width and padded with blanks, every other field is blank.
    // Valid until the next call.
    template <class Values>
    const std::string& record(const Values& value) {
        for (const Slot& s : slots_) place(s, value(s.column));
        return image_;
    }

  private:
    struct Slot {
        int column;
        std::size_t offset, width;
        bool trim;
    };
    void place(const Slot& slot, std::string_view value);

    std::vector<Slot> slots_;
    std::string image_;  // the blank record, each planned field rewritten per row
};

}  // namespace create
