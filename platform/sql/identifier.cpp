#include "platform/sql/identifier.h"

namespace sql {

std::optional<std::string> quoteIdentifier(std::string_view name) {
    if (name.empty() || name.size() > kMaxIdentifierLength) return std::nullopt;
    std::string out = "[";
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return std::nullopt;
        out += ch;
        if (ch == ']') out += ']';
    }
    out += ']';
    return out;
}

std::optional<std::string> quoteTableName(std::string_view name) {
    std::string out;
    std::size_t parts = 0;
    for (std::size_t start = 0;;) {
        const std::size_t dot = name.find('.', start);
        const auto part = quoteIdentifier(name.substr(start, dot - start));
        if (!part || ++parts > kMaxNameParts) return std::nullopt;
        out += *part;
        if (dot == std::string_view::npos) return out;
        out += '.';
        start = dot + 1;
    }
}

std::optional<std::string> selectAllFrom(std::string_view table) {
    const auto quoted = quoteTableName(table);
    if (!quoted) return std::nullopt;
    return "SELECT * FROM " + *quoted;
}

}  // namespace sql
