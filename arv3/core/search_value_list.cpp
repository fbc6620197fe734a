#include "arv3/core/search_value_list.h"

#include <algorithm>
#include <string>

namespace arv3 {

bool offerToValueList(ValueList& list, std::string_view text) {
    bool known = std::any_of(list.begin(), list.end(), [text](const std::string& entry) {
        return std::string_view(entry).starts_with(text);
    });
    if (known) return false;
    list.emplace_back(text);
    return true;
}

}  // namespace arv3
