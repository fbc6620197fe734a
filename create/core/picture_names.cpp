/*
 * Name checks used before any picture rename or load.
 */
#include "create/core/picture_names.h"

namespace create {

std::string FUNCEXTFILE(std::string_view name) {
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(dot));
}

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length 3 keeps the NUL byte in the set, where a C string literal alone would
    // end before it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace create
