// Names of the picture files that the builder renames and loads.
#pragma once

#include <string>
#include <string_view>

namespace create {

// The extension of a file name with its dot: the characters from the last "."
// to the end; a name without a dot yields the whole name.
std::string FUNCEXTFILE(std::string_view name);

// True for a name that stays in the current folder: not empty, without "/",
// "\" or a NUL byte, and neither "." nor "..". A name read from exchange.idx
// or made from a record must be one, or it could reach any file.
bool isPlainName(std::string_view name);

}  // namespace create
