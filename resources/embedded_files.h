// The raw-data resources of create, embedded from the same build: 1001 the
// picture export tool, 1002 the card template "doctemplate.htm", 1003 the
// starter, 1004 the viewer, 1005 the search program, each byte for byte.
#pragma once

#include <string_view>

namespace resources {

inline constexpr int kPictureTool = 1001;
inline constexpr int kCardTemplate = 1002;
inline constexpr int kStarter = 1003;
inline constexpr int kViewer = 1004;
inline constexpr int kSearchProgram = 1005;

// The bytes of a resource; empty for a number that is none of the five.
std::string_view embeddedFile(int resource);

}  // namespace resources
