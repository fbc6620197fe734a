// Leading and trailing blanks off a text, as the program compares and shows
// field values and search texts.
#pragma once

#include <string>
#include <string_view>

#include "platform/text/blanks.h"

namespace arv3 {

inline std::string trimBoth(std::string_view text) {
    return std::string(text::trimBlanks(text));
}

using text::trimBlanks;
using text::trimRight;

}  // namespace arv3
