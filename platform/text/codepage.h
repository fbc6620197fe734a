// Code page 1251 rules shared by every program: the one upper-case rule,
// conversion to and from UTF-8, and cutting UTF-8 values to a field width.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Latin a-z and the 32 Russian letters а-я (0xE0-0xFF) become capitals;
// ё (0xB8) and every other byte stay unchanged.
inline constexpr unsigned char upper1251(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0) return static_cast<unsigned char>(c - 32);
    return c;
}

// The whole text upper-cased by upper1251.
std::string upper1251(std::string_view text);

// Unicode code point of one code page 1251 byte; 0x98 maps to U+0098.
char32_t cp1251ToUnicode(unsigned char c);

// Code page 1251 byte for a code point, or -1 when the code page has none.
int unicodeToCp1251(char32_t cp);

// Every byte written as its UTF-8 form.
std::string cp1251ToUtf8(std::string_view text);

// UTF-8 to code page 1251; a character the code page lacks, and every byte of an
// invalid sequence, becomes '?'.
std::string utf8ToCp1251(std::string_view text);

// The longest prefix of a UTF-8 text that is at most `width` bytes and ends on a
// whole character.
std::string_view cutUtf8(std::string_view text, std::size_t width);

// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace text
