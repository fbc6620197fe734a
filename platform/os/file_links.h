// Second names of one file, for moves that must never leave a half-moved set:
// every new name is made first, then the old names are erased.
#pragma once

#include <string>

#include "platform/os/status.h"

namespace os {

// Gives the file `from` the further name `to` (both resolved without regard to
// case). Never replaces: fails when `to` exists, and on file systems without
// such names.
Status linkEntry(const std::string& from, const std::string& to);

// Erases one name of a file (a read-only one too); the file lives on under its
// other names.
Status unlinkEntry(const std::string& path);

// True when the path names an existing entry.
bool entryExists(const std::string& path);

// True when both paths exist and name the same file.
bool sameEntry(const std::string& a, const std::string& b);

}  // namespace os
