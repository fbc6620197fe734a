// A signed program file read in pieces: its trailer and signature by offset,
// and its content as an OpenSSL source BIO that the verification hashes as it
// reads, so that no file is ever held whole in memory.
#pragma once

#include <openssl/bio.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace codesign {

struct BioFree {
    void operator()(BIO* b) const { BIO_free_all(b); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

class ProgramFile {
  public:
    // Opens a regular file for reading (never waiting on a FIFO's writer);
    // ok() is false for anything else or a file that cannot be opened.
    explicit ProgramFile(const std::string& path);
    ~ProgramFile();
    ProgramFile(const ProgramFile&) = delete;
    ProgramFile& operator=(const ProgramFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    std::uint64_t size() const { return size_; }

    // Up to `size` bytes at `at`, fewer only at the end of the file; -1 on an
    // error.
    ssize_t readAt(std::uint64_t at, char* out, std::size_t size) const;
    // Exactly `size` bytes at `at`; nothing when the file holds fewer.
    std::optional<std::string> bytesAt(std::uint64_t at, std::size_t size) const;

  private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// The bytes [at, end) of a program file, as the verification reads them.
struct FileSection {
    const ProgramFile* file = nullptr;
    std::uint64_t at = 0, end = 0;
};

// A source BIO over the section, which must outlive it; a read error or a
// file cut short while it is read is a read error of the BIO. Null when
// OpenSSL gives none.
Bio sectionBio(FileSection& section);

}  // namespace codesign
