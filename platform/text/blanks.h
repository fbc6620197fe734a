// Blanks off the ends of a field value or a typed text, as the programs
// compare and show them.
#pragma once

#include <cstdint>
#include <cstring>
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

// Without trailing blanks. A field's padding is passed over eight bytes at a
// time: a title of a hundred letters has a thousand blanks behind it.
inline std::string_view trimRight(std::string_view s) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020u;
    std::size_t end = s.size();
    for (std::uint64_t word; end >= 8; end -= 8) {
        std::memcpy(&word, s.data() + end - 8, 8);
        if (word != kEightBlanks) break;
    }
    while (end > 0 && s[end - 1] == ' ') --end;
    return s.substr(0, end);
}

}  // namespace text
