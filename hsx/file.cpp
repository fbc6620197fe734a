#include "hsx/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace hsx {
namespace {

// Opens without blocking (a FIFO would block) and accepts only regular files.
int openRegular(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool lockFile(int fd, int how) {
    int r;
    do r = ::flock(fd, how);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

bool lockNow(int fd, bool exclusive) {
    return lockFile(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
}

FileKey keyOf(const struct stat& st) {
    auto ns = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
            ns(st.st_mtim), ns(st.st_ctim)};
}

// Runs pread or pwrite until all n bytes are moved; false on an error or a
// zero-length transfer (end of file, or no space).
template <typename Op, typename Ptr>
bool transfer(Op op, int fd, std::int64_t offset, Ptr p, std::size_t n) {
    while (n > 0) {
        ssize_t r = op(fd, p, n, offset);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
        offset += r;
    }
    return true;
}

}  // namespace

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

File::~File() {
    close();
}

File File::create(const std::string& path) {
    int fd = openRegular(path, O_RDWR | O_CREAT);
    if (fd < 0) return File();
    if (!lockNow(fd, true) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return File();
    }
    return File(fd);
}

File File::open(const std::string& path, bool write, bool exclusive) {
    int fd = openRegular(path, write ? O_RDWR : O_RDONLY);
    if (fd < 0) return File();
    if (!lockNow(fd, exclusive)) {
        ::close(fd);
        return File();
    }
    return File(fd);
}

std::int64_t File::size() const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

bool File::identify(FileKey& key) const {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    key = keyOf(st);
    return true;
}

bool File::identify(const std::string& path, FileKey& key) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    key = keyOf(st);
    return true;
}

bool File::lock(bool exclusive) const {
    return fd_ >= 0 && lockNow(fd_, exclusive);
}

void File::unlock() const {
    if (fd_ >= 0) lockFile(fd_, LOCK_UN);
}

bool File::readAt(std::int64_t offset, void* data, std::size_t n) const {
    return transfer(::pread, fd_, offset, static_cast<char*>(data), n);
}

bool File::writeAt(std::int64_t offset, const void* data, std::size_t n) const {
    return transfer(::pwrite, fd_, offset, static_cast<const char*>(data), n);
}

void File::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace hsx
