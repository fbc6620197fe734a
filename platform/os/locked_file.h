// A file that a program writes piece by piece while other programs may look
// for it: from the moment it bears its name until it is closed it is held
// under an exclusive flock, so that readFileNotBeingWritten (files.h) and the
// file operations that respect locks leave it alone.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/status.h"

namespace os {

class LockedWriter {
  public:
    LockedWriter() = default;  // not open
    ~LockedWriter();           // closes
    LockedWriter(LockedWriter&& other) noexcept;
    LockedWriter& operator=(LockedWriter&& other) noexcept;
    LockedWriter(const LockedWriter&) = delete;
    LockedWriter& operator=(const LockedWriter&) = delete;

    // Creates the file `path` (found without regard to case; a new name in
    // lower case), replacing a file of that name: the new file is made beside
    // it, locked, and renamed into place, so a symbolic link of that name is
    // itself replaced, never written through. Fails, changing nothing, on a
    // folder, a read-only file, or a file that another open holds under a lock.
    static Result<LockedWriter> create(const std::string& path);

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    // Appends the bytes; fails when the file is not open or the write fails.
    Status write(std::string_view bytes);

    // Closes the file, which releases the lock. Closing a file that is not
    // open is a success.
    Status close();

  private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace os
