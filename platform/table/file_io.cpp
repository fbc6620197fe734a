#include "platform/table/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace table::detail {

void Fd::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Status osError(StatusCode code, const std::string& path, const char* what) {
    return Status::error(code, path + ": " + what + " (" + std::strerror(errno) + ")");
}

Status readAt(int fd, void* data, std::size_t size, std::uint64_t offset, const std::string& path) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return osError(StatusCode::IoError, path, "read failed");
        }
        if (n == 0) return Status::error(StatusCode::Corrupt, path + ": file ends early");
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return Status::ok();
}

Status writeAt(int fd, const void* data, std::size_t size, std::uint64_t offset,
               const std::string& path) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR) continue;
            return osError(StatusCode::IoError, path, "write failed");
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return Status::ok();
}

Result<std::uint64_t> fileSize(int fd, const std::string& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return osError(StatusCode::IoError, path, "stat failed");
    return static_cast<std::uint64_t>(st.st_size);
}

Status syncFile(int fd, const std::string& path) {
    if (!os::syncDescriptor(fd)) return osError(StatusCode::IoError, path, "sync failed");
    return Status::ok();
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace table::detail
