// The few file operations the index engine needs, on an open file descriptor.
// Exclusive and shared opens are enforced between processes with flock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hsx {

// What tells one state of a file from another: the file (device, inode) and
// its size, modification and change times as fstat reports them.
struct FileKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1;
    std::int64_t modified = 0;  // nanoseconds
    std::int64_t changed = 0;   // nanoseconds
    bool sameFile(const FileKey& o) const { return device == o.device && inode == o.inode; }
    bool operator==(const FileKey&) const = default;
};

class File {
  public:
    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // Creates or replaces the regular file `path`, opened for reading and
    // writing and locked exclusively; empties it only once the lock is held, so
    // a file another process holds is left as it was. Invalid on failure.
    static File create(const std::string& path);

    // Opens an existing regular file, for writing too when `write`, locked
    // exclusively or shared without waiting. Invalid on failure (missing file,
    // not a regular file, no permission, lock held elsewhere).
    static File open(const std::string& path, bool write, bool exclusive);

    // The key of the regular file at `path` as it stands now, without opening
    // it; false when there is none or it cannot be told.
    static bool identify(const std::string& path, FileKey& key);

    bool valid() const { return fd_ >= 0; }

    // Length in bytes, or -1 when it cannot be told.
    std::int64_t size() const;

    // The key of the file as it stands now; false when fstat fails.
    bool identify(FileKey& key) const;

    // Takes the lock of the file exclusively or shared without waiting, or
    // gives it up. A file kept open between uses holds no lock meanwhile.
    bool lock(bool exclusive) const;
    void unlock() const;

    // Reads exactly n bytes at offset; false on error or end of file first.
    bool readAt(std::int64_t offset, void* data, std::size_t n) const;

    // Writes exactly n bytes at offset; false when not all could be written.
    bool writeAt(std::int64_t offset, const void* data, std::size_t n) const;

    void close();

  private:
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace hsx
