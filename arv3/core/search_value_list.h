// The history rule of the search combo boxes: a searched text joins its list
// unless an entry already begins with it.
#pragma once

#include <string_view>

#include "arv3/core/search_criteria.h"

namespace arv3 {

// Appends `text` to `list` unless some entry of the list begins with it (every
// entry begins with the empty text). Returns true when it was appended, so
// that the combo box refreshes its items and shows the text again.
bool offerToValueList(ValueList& list, std::string_view text);

}  // namespace arv3
