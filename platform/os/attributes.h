// The file attributes that the programs know from Windows, as this system has
// them: a hidden entry is one whose name begins with "."; a read-only file is
// one that the user has no write permission for; there are no system files.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace os {

// True for a name beginning with "." ("." and ".." included).
bool isHiddenName(std::string_view name);

// True when the permission bits that apply to this process's user (owner,
// group or others, by the entry's owner and group) grant no write permission.
// Judged by the bits alone, also for the superuser, who could write anyway.
bool isReadOnly(const struct stat& st);

// True when the file's permission bits let its group or others read it, as a
// file of secrets must not. False for a file that does not exist.
bool readableByOthers(const std::string& path);

// isReadOnly for the file or folder at `path` (resolved without regard to
// case); false when there is no such entry. A folder that is read-only takes
// no new files.
bool isReadOnlyEntry(const std::string& path);

}  // namespace os
