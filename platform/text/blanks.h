// Blanks off the ends of a field value or a typed text, as the programs
// compare and show them.
#pragma once

#include <string_view>

namespace text {

// An all-blank text gives an empty view into it, never a null one: callers
// copy from it with memcpy.

// Without leading and trailing blanks.
inline std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return s.substr(0, 0);
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Without trailing blanks.
inline std::string_view trimRight(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return s.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

}  // namespace text
