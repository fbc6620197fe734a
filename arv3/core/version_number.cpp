#include "arv3/core/version_number.h"

#include <charconv>

namespace arv3 {

std::optional<double> leadingNumber(std::string_view text) {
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
    if (end - at > kVersionDigitsLimit) return std::nullopt;
    // No digit at all (nothing, or a lone ".") reads as 0.
    if (end - at == 0 || text.substr(at, end - at) == ".") return 0.0;
    double value = 0;
    // from_chars is locale-free.
    const std::from_chars_result read =
        std::from_chars(text.data() + at, text.data() + end, value, std::chars_format::fixed);
    if (read.ec != std::errc()) return std::nullopt;
    return value;
}

}  // namespace arv3
