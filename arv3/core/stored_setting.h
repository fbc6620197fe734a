// The stored form of the update endpoint's host, user name and password: each
// value padded with blanks to 60 characters, scrambled by KARHU, and written
// into arv3.ini as "b64:" and the base64 of the scrambled text's UTF-8. OLUT
// restores it. Scrambling keeps the values out of plain sight; it is not
// encryption: protect the file with its permissions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace arv3 {

inline constexpr std::size_t kStoredSettingLength = 60;

// Character i of the result (i = 1 to 60) is character P(i) of the text, for a
// fixed permutation P of the positions 1 to 60; a position beyond the end of
// the text contributes nothing. Code page 1251 texts.
std::string OLUT(std::string_view text);

// The same with the inverse permutation, so that OLUT(KARHU(t)) is t for a
// text of 60 characters: it makes the stored texts.
std::string KARHU(std::string_view text);

// The arv3.ini value of a code page 1251 plain value: "b64:..." of KARHU of
// the value padded to 60 characters. Nothing for a value longer than that.
std::optional<std::string> encodeStoredSetting(std::string_view plain);

// The plain value (code page 1251, blanks trimmed at both ends) of an
// arv3.ini value made by encodeStoredSetting. Nothing when the value is not
// "b64:" and valid base64 of UTF-8 text.
std::optional<std::string> decodeStoredSetting(std::string_view stored);

}  // namespace arv3
