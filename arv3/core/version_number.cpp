#include "arv3/core/version_number.h"

#include <charconv>

namespace arv3 {

double leadingNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    std::size_t end = at;
    const auto digits = [&] {
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    };
    digits();
    if (end < text.size() && text[end] == '.') {
        ++end;
        digits();
    }
    double value = 0;
    // from_chars is locale-free; a lone "." reads as nothing, which is 0.
    (void)std::from_chars(text.data() + at, text.data() + end, value, std::chars_format::fixed);
    return value;
}

}  // namespace arv3
