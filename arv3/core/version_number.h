// The version number announced by the update endpoint's version file.
#pragma once

#include <string_view>

namespace arv3 {

// The leading decimal number of the text, read without regard to the locale:
// blanks before it are skipped, and reading stops at the first character that
// cannot continue a number with a point as its separator. "1.57x" gives 1.57,
// "1,57" 1, "x1.57", an empty or blank text 0.
double leadingNumber(std::string_view text);

}  // namespace arv3
