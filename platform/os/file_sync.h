// Getting a file's bytes and a folder's names to the disk, for writers that
// must survive a kill or a power cut: the os layer's files and the tables.
#pragma once

#include <string>

namespace os {

// Syncs the open file. True when done, and when the file system has no sync
// for it (EINVAL) or cannot be written (EROFS); false with errno set otherwise.
bool syncDescriptor(int fd);

// Syncs the folder holding `path`, so that a rename or erase in it is on disk.
void syncFolderOf(const std::string& path);

}  // namespace os
