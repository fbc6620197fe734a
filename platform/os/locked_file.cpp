#include "platform/os/locked_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/os/attributes.h"
#include "platform/os/file_names.h"
#include "platform/os/file_writing.h"
#include "platform/os/files.h"

namespace os {

namespace {

// Why the existing entry of the target's name cannot be replaced, or success.
Status replaceable(const std::string& target) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) return Status::success();
    if (S_ISDIR(st.st_mode))
        return Status::failure("cannot create '" + target + "': it is a folder");
    if (!S_ISREG(st.st_mode)) return Status::success();  // a link is replaced itself
    if (isReadOnly(st)) return Status::failure("cannot create '" + target + "': it is read-only");
    if (fileInUse(target)) return Status::failure("cannot create '" + target + "': it is in use");
    return Status::success();
}

}  // namespace

LockedWriter::~LockedWriter() {
    (void)close();
}

LockedWriter::LockedWriter(LockedWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

LockedWriter& LockedWriter::operator=(LockedWriter&& other) noexcept {
    if (this != &other) {
        (void)close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

Result<LockedWriter> LockedWriter::create(const std::string& path) {
    const std::string target = resolvePath(path);
    if (Status s = replaceable(target); !s) return {s, {}};
    std::string part;
    const Result<int> created = createPartFile(target, O_NOFOLLOW, 0666, part);
    if (!created) return {created.status, {}};
    const int fd = created.value;
    // Nobody else knows the new file yet: the lock is taken before it is named.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(part.c_str(), target.c_str()) != 0) {
        const Status failed = errnoFailure("cannot create", target, errno);
        ::close(fd);
        ::unlink(part.c_str());
        return {failed, {}};
    }
    LockedWriter writer;
    writer.fd_ = fd;
    writer.path_ = target;
    return {Status::success(), std::move(writer)};
}

Status LockedWriter::write(std::string_view bytes) {
    if (fd_ < 0) return Status::failure("cannot write '" + path_ + "': it is not open");
    return writeAll(fd_, bytes, path_);
}

Status LockedWriter::close() {
    if (fd_ < 0) return Status::success();
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return errnoFailure("cannot write", path_, errno);
    return Status::success();
}

}  // namespace os
