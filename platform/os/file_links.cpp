#include "platform/os/file_links.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/file_names.h"

namespace os {

Status linkEntry(const std::string& from, const std::string& to) {
    const std::string source = resolvePath(from);
    const std::string target = resolvePath(to);
    if (::link(source.c_str(), target.c_str()) == 0) return Status::success();
    return Status::failure("cannot give '" + source + "' the name '" + target +
                           "': " + std::strerror(errno));
}

Status unlinkEntry(const std::string& path) {
    const std::string file = resolvePath(path);
    if (::unlink(file.c_str()) == 0) return Status::success();
    return Status::failure("cannot erase '" + file + "': " + std::strerror(errno));
}

bool entryExists(const std::string& path) {
    struct stat st;
    return ::lstat(resolvePath(path).c_str(), &st) == 0;
}

bool sameEntry(const std::string& a, const std::string& b) {
    struct stat x, y;
    if (::stat(resolvePath(a).c_str(), &x) != 0 || ::stat(resolvePath(b).c_str(), &y) != 0)
        return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

}  // namespace os
