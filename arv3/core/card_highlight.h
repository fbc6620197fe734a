// How a card marks the searched texts: red bold around the found characters.
// Texts are code page 1251 bytes.
#pragma once

#include <string>
#include <string_view>

namespace arv3 {

inline constexpr std::string_view kHighlightOpen = "<b><Font color='Red'>";
inline constexpr std::string_view kHighlightClose = "</font></b>";

// The text wrapped in the highlight markup.
std::string highlighted(std::string_view text);

// The text with every occurrence of the search text PAR2 highlighted, each in
// its own letters. Both are compared upper-cased (upper1251); the scan goes on
// right after each occurrence, so occurrences do not overlap and the inserted
// markup is never searched. An empty PAR2 gives the text unchanged.
std::string SVALVAL(std::string_view PAR1, std::string_view PAR2);

// The text with only the first occurrence of `search`, compared byte for byte
// (case-sensitive), highlighted; unchanged when `search` is empty or absent.
std::string highlightFirst(std::string_view text, std::string_view search);

}  // namespace arv3
