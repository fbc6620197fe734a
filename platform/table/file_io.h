// Thin POSIX file helpers of the engine: an owned descriptor and whole-buffer
// positioned reads and writes that report errors as Status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/file_sync.h"
#include "platform/table/status.h"

namespace table::detail {

class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset();

  private:
    int fd_ = -1;
};

// Reads exactly `size` bytes at `offset`; Corrupt when the file ends first.
Status readAt(int fd, void* data, std::size_t size, std::uint64_t offset, const std::string& path);
// Writes exactly `size` bytes at `offset`.
Status writeAt(int fd, const void* data, std::size_t size, std::uint64_t offset,
               const std::string& path);
Result<std::uint64_t> fileSize(int fd, const std::string& path);
Status syncFile(int fd, const std::string& path);
// Makes renames and new names inside the folder of `path` durable.
using os::syncFolderOf;
bool fileExists(const std::string& path);
// "path: what (strerror)" for the last errno.
Status osError(StatusCode code, const std::string& path, const char* what);

}  // namespace table::detail
