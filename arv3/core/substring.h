// Substring tests of the search: byte for byte, fast for the short texts and
// needles of search fields, and for one long run of kept texts.
#pragma once

#include <cstddef>
#include <string_view>

namespace arv3 {

// The first place at or after `from` where `needle` (not empty) stands in
// `text`, or text.size().
std::size_t findFrom(std::string_view text, std::size_t from, std::string_view needle);

// Whether `needle` stands in `text`; the empty needle stands everywhere.
inline bool holds(std::string_view text, std::string_view needle) {
    return needle.empty() || findFrom(text, 0, needle) < text.size();
}

}  // namespace arv3
