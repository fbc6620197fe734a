// What the os layer's writers share: the hidden file beside a target in which
// a new version is written before it is renamed into place, and writing all
// of a buffer to a descriptor.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/os/status.h"

namespace os {

// "folder/.name.part<pid>-<n>" for the target "folder/name": unique within the
// process; a caller creates it exclusively (O_EXCL) and tries again when taken.
std::string partFileName(const std::string& target);

// Erases the part files beside `target` (after resolvePath) that a process
// killed while writing it left behind, with what a writer of the part itself
// left beside it ("<part>.new"); those of another running process stay.
void eraseLeftParts(const std::string& target);

// Creates a new part file beside `target` for writing, exclusively, with
// `flags` besides and `mode` less the umask, trying other names while one is
// taken; its descriptor, and its name in `part`.
Result<int> createPartFile(const std::string& target, int flags, mode_t mode, std::string& part);

// Writes every byte to the descriptor, going on after interrupted writes;
// `path` names the file in the failure.
Status writeAll(int fd, std::string_view bytes, const std::string& path);

}  // namespace os
