// Table names typed by the operator, made safe to place in a query.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sql {

// Longest SQL Server identifier, in characters.
inline constexpr std::size_t kMaxIdentifierLength = 128;

// The name as ONE bracketed SQL Server identifier: "[" name "]" with every "]"
// doubled, so that nothing in the name can end the identifier. Nullopt for a
// name that cannot be an identifier: empty, longer than kMaxIdentifierLength,
// or holding a NUL or another control character.
std::optional<std::string> quoteIdentifier(std::string_view name);

// Most parts of a table name: server, database, schema and table.
inline constexpr std::size_t kMaxNameParts = 4;

// A table name as SQL Server sites write it, "sep11", "dbo.sep11" or
// "vrem.dbo.sep11": each dot-separated part quoted on its own by
// quoteIdentifier and joined by dots ("[dbo].[sep11]"). Nullopt when a part
// cannot be quoted (an empty one included) or there are more than
// kMaxNameParts.
std::optional<std::string> quoteTableName(std::string_view name);

// "SELECT * FROM " and the quoted table name; nullopt as for quoteTableName.
std::optional<std::string> selectAllFrom(std::string_view table);

}  // namespace sql
