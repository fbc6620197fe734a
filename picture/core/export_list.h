// The export list exchange.idx: one line per exported row, the document key,
// a backslash and the picture file's name, padded with blanks, ending in CR LF.
#pragma once

#include <string>
#include <string_view>

namespace picture {

inline constexpr const char* kExportList = "exchange.idx";

// The text with "0" added on its left until it has at least `length`
// characters; a longer text is kept whole.
std::string ZeroPadLeft(std::string_view text, int length);

// The text with blanks added until it has at least n - 1 characters,
// followed by CR LF.
std::string SpacePadLine(std::string_view text, int n);

// The picture file of row N (from 1): "draw" and N, no extension.
std::string pictureFileName(long row);

// The line of exchange.idx for a row: f19, a blank, f11 zero-padded to 12
// characters (neither value trimmed), a backslash and the picture file's
// name, padded to 77 characters, CR LF. A NUL byte in a value is written as
// a blank.
std::string exportLine(std::string_view f19, std::string_view f11, long row);

}  // namespace picture
