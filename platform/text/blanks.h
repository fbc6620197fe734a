// Blanks off the ends of a field value or a typed text, as the programs
// compare and show them.
#pragma once

#include <string_view>

namespace text {

// Without leading and trailing blanks.
inline std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Without trailing blanks.
inline std::string_view trimRight(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

}  // namespace text
