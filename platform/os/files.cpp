#include "platform/os/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/os/attributes.h"
#include "platform/os/file_names.h"
#include "platform/os/file_sync.h"
#include "platform/os/file_writing.h"

namespace os {

namespace {

// stat that also sees a dangling symbolic link (as the entry itself).
bool statEntry(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0 || ::lstat(path.c_str(), &st) == 0;
}

// Holds an exclusive flock on a file while it is erased or renamed. The table
// engine locks every table it opens, so a file that any process (this one
// included) has open as a table is busy, and is left alone as Windows
// leaves an open file.
class ExclusiveHold {
  public:
    explicit ExclusiveHold(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) busy_ = errno == EWOULDBLOCK;
    }
    ~ExclusiveHold() {
        if (fd_ >= 0) ::close(fd_);
    }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;
    bool busy() const { return busy_; }

  private:
    int fd_ = -1;
    bool busy_ = false;
};

// Writes `bytes` beside `target` and renames the result into place. A new file
// is created with `newMode` less the umask; an existing one keeps its mode.
// `synced`: the new file reaches the disk before the rename, the rename after.
Status replaceWhole(const std::string& target, const std::string& bytes, mode_t newMode,
                    bool synced = false) {
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return Status::failure("'" + target + "' is a folder");
    if (exists && isReadOnly(st)) return Status::failure("'" + target + "' is read-only");

    std::string part;
    const Result<int> created = createPartFile(target, 0, newMode, part);
    if (!created) return created.status;
    const int fd = created.value;

    Status status = writeAll(fd, bytes, part);
    if (status && exists && ::fchmod(fd, st.st_mode & 07777) != 0) {
        status = errnoFailure("cannot set the permissions of", part, errno);
    }
    if (status && synced && !syncDescriptor(fd)) status = errnoFailure("cannot write", part, errno);
    if (::close(fd) != 0 && status) status = errnoFailure("cannot write", part, errno);
    if (status && ::rename(part.c_str(), target.c_str()) != 0) {
        status = errnoFailure("cannot replace", target, errno);
    }
    if (!status) ::unlink(part.c_str());
    if (status && synced) syncFolderOf(target);
    return status;
}

enum class ReadRule {
    Any,         // whatever the name leads to, links followed
    PlainOnly,   // no symbolic link
    NotWritten,  // read under a shared flock
};

// The whole regular file, at most maxBytes of it. Opened without waiting, so
// that a named pipe cannot hold the read up; anything but a regular file fails.
Result<std::string> readWhole(const std::string& file, ReadRule rule, std::size_t maxBytes) {
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    if (rule == ReadRule::PlainOnly) flags |= O_NOFOLLOW;
    const int fd = ::open(file.c_str(), flags);
    if (fd < 0) {
        if (errno == ELOOP && rule == ReadRule::PlainOnly)
            return {Status::failure("cannot read '" + file + "': it is a link"), {}};
        return {errnoFailure("cannot read", file, errno), {}};
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {Status::failure("cannot read '" + file + "': not a regular file"), {}};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (rule == ReadRule::NotWritten && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return {Status::failure("cannot read '" + file + "': it is being written"), {}};
        return {errnoFailure("cannot lock", file, err), {}};
    }
    auto tooLarge = [&] {
        ::close(fd);
        return Result<std::string>{Status::failure("cannot read '" + file + "': larger than " +
                                                   std::to_string(maxBytes) + " bytes"),
                                   {}};
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge();
    std::string bytes;
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        // The file may have grown since fstat: never read past the limit.
        const std::size_t room = maxBytes - bytes.size();
        const std::size_t want = room < sizeof buffer ? room + 1 : sizeof buffer;
        const ssize_t n = ::read(fd, buffer, want);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return {errnoFailure("cannot read", file, err), {}};
        }
        if (static_cast<std::size_t>(n) > room) return tooLarge();
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return {Status::success(), std::move(bytes)};
}

constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1) - 1;

}  // namespace

bool fileExists(const std::string& path) {
    struct stat st;
    return statEntry(resolvePath(path), st) && !S_ISDIR(st.st_mode);
}

bool folderExists(const std::string& path) {
    struct stat st;
    return ::stat(resolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status eraseFile(const std::string& path) {
    const std::string file = resolvePath(path);
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) return errnoFailure("cannot erase", file, errno);
    if (S_ISDIR(st.st_mode)) return Status::failure("cannot erase '" + file + "': it is a folder");
    if (!S_ISLNK(st.st_mode) && isReadOnly(st)) {
        return Status::failure("cannot erase '" + file + "': it is read-only");
    }
    ExclusiveHold hold(file);
    if (hold.busy()) return Status::failure("cannot erase '" + file + "': it is in use");
    if (::unlink(file.c_str()) != 0) return errnoFailure("cannot erase", file, errno);
    return Status::success();
}

Status renameEntry(const std::string& from, const std::string& to) {
    return renameExact(resolvePath(from), resolvePath(to));
}

Status renameExact(const std::string& source, const std::string& target) {
    struct stat src, dst;
    if (::lstat(source.c_str(), &src) != 0) return errnoFailure("cannot rename", source, errno);
    if (::lstat(target.c_str(), &dst) == 0) {
        if (src.st_dev == dst.st_dev && src.st_ino == dst.st_ino) return Status::success();
        return Status::failure("cannot rename '" + source + "': '" + target + "' exists");
    }
    std::optional<ExclusiveHold> hold;
    if (S_ISREG(src.st_mode)) {
        hold.emplace(source);
        if (hold->busy()) return Status::failure("cannot rename '" + source + "': it is in use");
    }
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return Status::success();
    }
    // File systems without RENAME_NOREPLACE: the target was absent a moment ago.
    if ((errno == EINVAL || errno == ENOSYS) && ::rename(source.c_str(), target.c_str()) == 0) {
        return Status::success();
    }
    return errnoFailure("cannot rename '" + source + "' to", target, errno);
}

Status replaceFile(const std::string& from, const std::string& to) {
    const std::string source = resolvePath(from);
    const std::string target = resolvePath(to);
    struct stat st;
    if (::lstat(source.c_str(), &st) != 0) return errnoFailure("cannot rename", source, errno);
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Status::failure("'" + target + "' is a folder");
        if (isReadOnly(st)) return Status::failure("'" + target + "' is read-only");
    }
    ExclusiveHold hold(target);
    if (hold.busy()) return Status::failure("cannot replace '" + target + "': it is in use");
    if (::rename(source.c_str(), target.c_str()) != 0)
        return errnoFailure("cannot replace", target, errno);
    return Status::success();
}

bool fileInUse(const std::string& path) {
    return ExclusiveHold(resolvePath(path)).busy();
}

Status copyFile(const std::string& from, const std::string& to, bool replace) {
    const std::string source = resolvePath(from);
    Result<std::string> bytes = readFile(source);
    if (!bytes) return bytes.status;
    struct stat st;
    if (::stat(source.c_str(), &st) != 0) return errnoFailure("cannot copy", source, errno);
    const std::string target = resolvePath(to);
    struct stat existing;
    if (!replace && ::lstat(target.c_str(), &existing) == 0) {
        return Status::failure("cannot copy to '" + target + "': it exists");
    }
    return replaceWhole(target, bytes.value, st.st_mode & 0777);
}

Status makeFolder(const std::string& path) {
    const std::string folder = resolvePath(path);
    if (::mkdir(folder.c_str(), 0777) != 0)
        return errnoFailure("cannot make the folder", folder, errno);
    return Status::success();
}

Result<std::string> readFile(const std::string& path) {
    return readWhole(resolvePath(path), ReadRule::Any, kNoLimit);
}

Result<std::string> readSmallFile(const std::string& path, std::size_t maxBytes) {
    return readWhole(resolvePath(path), ReadRule::Any, maxBytes);
}

Result<std::string> readFileNotLink(const std::string& path) {
    return readWhole(resolvePath(path), ReadRule::PlainOnly, kNoLimit);
}

Result<std::string> readFileNotBeingWritten(const std::string& path) {
    return readWhole(resolvePath(path), ReadRule::NotWritten, kNoLimit);
}

Status writeFile(const std::string& path, const std::string& bytes) {
    return replaceWhole(resolvePath(path), bytes, 0666);
}

Status writeFileSynced(const std::string& path, const std::string& bytes) {
    return replaceWhole(resolvePath(path), bytes, 0666, true);
}

Status eraseFileSynced(const std::string& path) {
    const std::string file = resolvePath(path);
    Status s = eraseFile(file);
    if (s) syncFolderOf(file);
    return s;
}

Status makeExecutable(const std::string& path) {
    const std::string file = resolvePath(path);
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return errnoFailure("cannot make executable", file, errno);
    const mode_t mode = (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2);
    if (::chmod(file.c_str(), mode) != 0)
        return errnoFailure("cannot make executable", file, errno);
    return Status::success();
}

}  // namespace os
