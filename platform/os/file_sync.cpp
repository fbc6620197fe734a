#include "platform/os/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace os {

bool syncDescriptor(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

void syncFolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace os
