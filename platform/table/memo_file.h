// The FoxPro memo file of a table: header, reading a value by its first block,
// appending a value. Values are never rewritten in place: a new value goes to
// fresh blocks and the record's pointer is switched after it (pack reclaims).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/table/file_io.h"
#include "platform/table/status.h"

namespace table::detail {

class MemoFile {
  public:
    // Writes the header of an empty memo file (next free block 8, blocks of 64).
    static Status writeEmptyHeader(int fd, const std::string& path);

    // Takes over `fd` and reads the header. Corrupt when the file is shorter
    // than its header, the block size is 0, or the next free block lies past
    // the file's last block or inside the header.
    Status attach(Fd fd, const std::string& path);
    // Re-reads the header and size (another process may have appended).
    Status refresh();

    // Reads the value starting at `block`; Corrupt when the block or the
    // length lies past the file's end.
    Status read(std::uint32_t block, std::string& out);
    // Appends `value` in fresh blocks, updates the header and returns the
    // first block.
    Result<std::uint32_t> append(std::string_view value);

    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }
    bool attached() const { return fd_.valid(); }
    void detach() { fd_.reset(); }
    void setPath(std::string path) { path_ = std::move(path); }

  private:
    Fd fd_;
    std::string path_;
    std::uint32_t blockSize_ = 0;
    std::uint32_t nextFree_ = 0;
    std::uint64_t size_ = 0;
};

// The block number held by a memo field's bytes: 0 for blanks (no memo).
// Corrupt when the bytes are not a number.
Result<std::uint32_t> memoBlockOf(std::string_view pointer, const std::string& path);
// The 10 bytes of a memo field pointing at `block` (blanks for 0).
void encodeMemoPointer(std::uint32_t block, char* out10);

}  // namespace table::detail
