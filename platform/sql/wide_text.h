// Code page 1251 text to and from the UTF-16 text of the ODBC wide calls.
#pragma once

#include <string>
#include <string_view>

namespace sql {

// Every code page 1251 byte as its UTF-16 unit.
std::u16string cp1251ToUtf16(std::string_view text);

// UTF-16 to code page 1251: a character the code page lacks becomes '?', once
// for a surrogate pair, and so does a lone surrogate.
std::string utf16ToCp1251(std::u16string_view text);

// The same for a text that arrives in pieces, each converted by table as it
// comes: a pair split between two pieces is still one character.
class Utf16ToCp1251 {
  public:
    // Appends the conversion of `n` units to `out`.
    void append(std::string& out, const char16_t* units, std::size_t n);
    // Ends the text: a high surrogate left at its end becomes '?'.
    void finish(std::string& out);

  private:
    bool pendingHigh_ = false;
};

}  // namespace sql
