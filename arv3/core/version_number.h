// The version number announced by the update endpoint's version file.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace arv3 {

// The longest number text taken as a version: far more than any version
// needs, and short enough that no double overflows.
inline constexpr std::size_t kVersionDigitsLimit = 32;

// The leading decimal number of the text, read without regard to the locale:
// blanks before it are skipped, and reading stops at the first character that
// cannot continue a number with a point as its separator. "1.57x" gives 1.57,
// "1,57" 1, "x1.57", an empty or blank text 0. Nothing when the number's text
// is longer than kVersionDigitsLimit: that is no version.
std::optional<double> leadingNumber(std::string_view text);

}  // namespace arv3
