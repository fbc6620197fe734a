#include "platform/sql/wide_text.h"

#include <array>

#include "platform/text/codepage.h"

namespace sql {

std::u16string cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Every code page 1251 character lies in the basic plane.
    for (unsigned char c : text) out += static_cast<char16_t>(text::cp1251ToUnicode(c));
    return out;
}

namespace {

// The code page 1251 byte of every basic-plane character, '?' where it has none.
const std::array<char, 0x10000>& byteTable() {
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t{};
        for (char32_t u = 0; u < t.size(); ++u) {
            const int b = text::unicodeToCp1251(u);
            t[u] = b < 0 ? '?' : static_cast<char>(b);
        }
        return t;
    }();
    return table;
}

bool isHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

void Utf16ToCp1251::append(std::string& out, const char16_t* units, std::size_t n) {
    const auto& table = byteTable();
    const std::size_t start = out.size();
    out.resize(start + n + (pendingHigh_ ? 1 : 0));
    char* to = out.data() + start;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = units[i];
        if (pendingHigh_) {
            // No code page 1251 character lies outside the basic plane: a pair
            // is one '?', and so is a high surrogate without its low one.
            pendingHigh_ = false;
            *to++ = '?';
            if (isLow(u)) continue;
        }
        if (isHigh(u)) {
            pendingHigh_ = true;
            continue;
        }
        *to++ = table[u];  // a lone low surrogate reads '?' there too
    }
    out.resize(std::size_t(to - out.data()));
}

void Utf16ToCp1251::finish(std::string& out) {
    if (pendingHigh_) out += '?';
    pendingHigh_ = false;
}

std::string utf16ToCp1251(std::u16string_view text) {
    std::string out;
    Utf16ToCp1251 convert;
    convert.append(out, text.data(), text.size());
    convert.finish(out);
    return out;
}

}  // namespace sql
