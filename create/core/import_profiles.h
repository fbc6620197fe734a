// The import's column-mapping profiles: which source column fills which
// staging field, chosen by the database name.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sql/column_type.h"

namespace create {

enum class ImportProfile { None, Vrem, Norv, N2013 };

// By the database text, case-sensitively: one beginning with "vrem", else
// "norv", else "n2013"; anything else selects none.
ImportProfile chooseProfile(std::string_view database);

enum class ColumnRule {
    IfCharacter,  // copied when the column exists and is of character type
    Always,       // copied without a test: the column must exist
    WhenPresent,  // copied, whatever its type, when the column exists
};

struct ColumnMapping {
    std::string_view column;  // source column, lower case
    std::string_view field;   // staging field
    ColumnRule rule;
    bool trim = false;  // leading and trailing blanks removed
};

// The mappings of a profile in field order; empty for None.
std::span<const ColumnMapping> profileColumns(ImportProfile profile);

// One source row as the mapping reads it (columns by name, any case).
class SourceRow {
  public:
    virtual ~SourceRow() = default;
    // The column's type; nullopt when the row has no such column.
    virtual std::optional<sql::ColumnType> columnType(std::string_view column) const = 0;
    // The column's value as text (code page 1251), NULL as the empty text.
    virtual std::string value(std::string_view column) const = 0;
};

// The first column that the profile copies without a test and the row lacks;
// nullopt when every such column is there.
std::optional<std::string_view> missingColumn(ImportProfile profile, const SourceRow& row);

// The staging field values of one row, in field order: (field, value) for
// every field the profile fills from this row. A field left out stays empty.
std::vector<std::pair<std::string_view, std::string>> mapRow(ImportProfile profile,
                                                             const SourceRow& row);

}  // namespace create
