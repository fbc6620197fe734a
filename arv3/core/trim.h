// Leading and trailing blanks off a text, as the program compares and shows
// field values and search texts.
#pragma once

#include <string>
#include <string_view>

namespace arv3 {

inline std::string trimBoth(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
}

// `text` without its trailing blanks.
inline std::string_view trimRight(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace arv3
