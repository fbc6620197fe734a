#include "platform/sql/wide_text.h"

#include "platform/text/codepage.h"

namespace sql {

std::u16string cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Every code page 1251 character lies in the basic plane.
    for (unsigned char c : text) out += static_cast<char16_t>(text::cp1251ToUnicode(c));
    return out;
}

std::string utf16ToCp1251(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDFFF) {
            // No code page 1251 character lies outside the basic plane.
            const bool pair = u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                              text[i + 1] <= 0xDFFF;
            if (pair) ++i;
            out += '?';
            continue;
        }
        const int b = text::unicodeToCp1251(u);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace sql
