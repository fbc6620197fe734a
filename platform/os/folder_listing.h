// Listing a folder with the attributes the programs look at.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/status.h"

namespace os {

struct FolderEntry {
    std::string name;           // file name only, as stored
    bool isFolder = false;      // a symbolic link counts as what it points to
    bool hidden = false;        // name begins with "."
    bool readOnly = false;      // no write permission for the user (attributes.h)
    std::uint64_t size = 0;     // bytes; 0 for a folder
    std::int64_t modified = 0;  // last-write time, seconds since the epoch (UTC)
};

enum class EntryKind { Files, Folders, Both };

struct ListOptions {
    std::string mask = "*";  // matchesMask (file_names.h): "DRAW*.", "*.GIF", "*.*"
    EntryKind kind = EntryKind::Both;
    bool includeHidden = false;  // hidden entries are left out unless asked for
};

// The order of a listing: names compared with ASCII letters as capitals, ties
// in byte order.
bool listedBefore(std::string_view a, std::string_view b);

// The entries of `folder` (found without regard to case; "" is the current
// folder) that the options select, sorted by name with ASCII letters compared as
// capitals (ties in byte order), which is the order the programs take them in
// ("ab" before "a_b", "DRAW2" between "draw1" and "draw3.gif"). "." and
// ".." are never listed. An entry that vanishes while the folder is read is
// left out. Fails when the folder cannot be read.
Result<std::vector<FolderEntry>> listFolder(const std::string& folder,
                                            const ListOptions& options = {});

}  // namespace os
