#include "platform/os/file_writing.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace os {

std::string partFileName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".part" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

Result<int> createPartFile(const std::string& target, int flags, mode_t mode, std::string& part) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        part = partFileName(target);
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | flags, mode);
        if (fd >= 0) return {Status::success(), fd};
        if (errno != EEXIST) return {errnoFailure("cannot create", part, errno), -1};
    }
    return {Status::failure("cannot create a file beside '" + target + "'"), -1};
}

Status writeAll(int fd, std::string_view bytes, const std::string& path) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errnoFailure("cannot write", path, errno);
        }
        done += static_cast<std::size_t>(n);
    }
    return Status::success();
}

}  // namespace os
