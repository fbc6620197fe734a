// The viewer title argument: how the search program names the viewer of one
// document. The viewer takes it, without its double quotes, as its window
// title and single-instance key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace arv3 {

// Width of NAME in doc.set: what the open viewer list keeps of an argument.
inline constexpr std::size_t kListedTitleWidth = 17;

// A double quote, the trimmed F19, one blank, the trimmed F11 and a double
// quote (code page 1251). In the EDIT mode the record number, right-aligned
// in ten characters, stands before the closing quote. A NUL byte of a field
// stands as a blank.
std::string viewerTitleArgument(std::string_view F19, std::string_view F11, bool LEDITOR,
                                std::uint32_t record);

// The window title of an argument: without its first and last character;
// empty when the argument has fewer than three.
std::string viewerTitle(std::string_view argument);

}  // namespace arv3
