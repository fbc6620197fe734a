#include "platform/os/file_writing.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/os/file_names.h"

namespace os {

std::string partFileName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".part" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

void eraseLeftParts(const std::string& target) {
    const std::string resolved = resolvePath(target);
    const auto slash = resolved.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : resolved.substr(0, slash + 1);
    const std::string prefix =
        "." + (slash == std::string::npos ? resolved : resolved.substr(slash + 1)) + ".part";
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    std::vector<std::string> left;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // "<pid>-<n>" after the prefix, as partFileName writes it.
        const char* digits = name.c_str() + prefix.size();
        char* end = nullptr;
        errno = 0;
        const long pid = std::strtol(digits, &end, 10);
        if (end == digits || *end != '-' || errno != 0 || pid <= 0) continue;
        // The counter, then nothing or the suffix of a writer that itself
        // wrote beside the part (a table's ".new").
        const std::string counter = end + 1;
        const auto digitsEnd = counter.find_first_not_of("0123456789");
        if (counter.empty() || digitsEnd == 0 ||
            (digitsEnd != std::string::npos && counter[digitsEnd] != '.'))
            continue;
        const bool running = pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
        if (!running) left.push_back(folder + name);
    }
    ::closedir(dir);
    for (const std::string& part : left) ::unlink(part.c_str());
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
