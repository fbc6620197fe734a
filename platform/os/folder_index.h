// One listing of a folder kept as an index of its names, for steps that look up
// and rename many files of one folder: a look-up needs no system call, where
// resolveName (file_names.h) reads the whole folder again for every name that
// is not spelt as stored. The index follows the renames made through it;
// other changes to the folder after the listing are not seen.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/folder_listing.h"
#include "platform/os/status.h"

namespace os {

class FolderIndex {
  public:
    // Lists `folder` ("" is the current folder), hidden entries included.
    // Fails when the folder cannot be read.
    static Result<FolderIndex> read(const std::string& folder);

    // The entry that `name` finds without regard to case, chosen as
    // resolveName chooses (the exact spelling, else the first in byte order);
    // null when there is none.
    const FolderEntry* find(std::string_view name) const;

    // The path of a name of the folder as the file operations take it.
    std::string pathOf(std::string_view name) const;

    // The entries that the options select, in listing order (folder_listing.h).
    std::vector<FolderEntry> select(const ListOptions& options) const;

    // renameEntry (files.h) with the names found here: fails, changing
    // nothing, when `from` finds no entry or `to` finds one (which is never
    // replaced; a new name that differs from the old one only in case changes
    // nothing), and when the OS refuses. A new name is created in lower case,
    // as the file operations create new names.
    Status rename(std::string_view from, std::string_view to);

  private:
    std::string folder_;
    // Entries by their name in lower case; each group in byte order.
    std::map<std::string, std::vector<FolderEntry>, std::less<>> groups_;
};

}  // namespace os
