#include "picture/core/count_query.h"

#include <charconv>

#include "platform/os/file_names.h"

namespace picture {

std::optional<std::string> countQueryFor(std::string_view query) {
    // Only ASCII letters make up " from ", so lowering them alone finds it as
    // the code page's lower case does; lengths stay, so positions match.
    const std::string lower = os::lowerAscii(query);
    const std::size_t at = lower.find(" from ");
    if (at == std::string::npos) return std::nullopt;
    return "Select count(*) as cnt\r\n" + std::string(query.substr(at, 1000));
}

std::optional<int> countValue(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace picture
