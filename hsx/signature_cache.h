// What the process keeps of the index files its read-only exclusive searches
// (mode 3) open: each file stays open between its searches, without a lock,
// and from its second search on its signatures are kept as bit slices, as
// long as the file stands unchanged (same device, inode, size, modification
// and change times, checked at each open). The first search of a file reads
// it run by run and keeps nothing: a search that comes once costs no memory.
// Slices are filled by the searches that read them, from ordinary reads, so a
// read error stays an error of that search and never a fault of the process.
// Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hsx/bit_slices.h"
#include "hsx/file.h"
#include "platform/os/memory_region.h"

namespace hsx {

// One file's signatures as bit slices: per signature bit, one bit string over
// all records (record n is bit (n - 1) % 64 of word (n - 1) / 64), filled a
// chunk of kChunkRecords records at a time, in one region of memory that
// takes pages as chunks are filled.
class SignatureStore {
  public:
    // valid() tells whether the memory could be had.
    SignatureStore(unsigned size, std::uint32_t count);
    bool valid() const { return region_.valid(); }

    unsigned size() const { return size_; }
    std::uint32_t count() const { return count_; }
    // Words of one slice, and chunks of the file.
    std::uint32_t words() const { return words_; }
    std::uint32_t chunks() const { return std::uint32_t(filled_.size()); }

    bool filled(std::uint32_t c) const { return filled_[c]; }
    bool complete() const { return chunksFilled_ == filled_.size(); }

    // Slice j (0 the deletion flags, j + 1 the signature's bit number): its
    // words of filled chunks are the file's.
    const std::uint64_t* slice(unsigned j) const { return base() + std::size_t(j) * words_; }

    // Fills chunk c, once, from the raw signatures of its records.
    void fill(std::uint32_t c, const std::uint8_t* raw);

    // Records that hold bit j + 1, over a complete store; counted once.
    std::uint32_t population(unsigned j);

    // Bytes of the filled chunks.
    std::size_t bytes() const {
        return chunksFilled_ * std::size_t(size_) * 8 * kChunkWords * sizeof(std::uint64_t);
    }

  private:
    std::uint64_t* base() const { return static_cast<std::uint64_t*>(region_.data()); }

    unsigned size_;
    std::uint32_t count_;
    std::uint32_t words_;
    os::MemoryRegion region_;
    std::vector<bool> filled_;
    std::size_t chunksFilled_ = 0;
    std::vector<std::uint32_t> population_;  // + 1; 0: not counted yet
};

namespace signature_cache {

// The bytes of signatures the process keeps for files no handle has open.
inline constexpr std::size_t kLimitBytes = std::size_t(256) << 20;
// Files kept open between searches at most.
inline constexpr std::size_t kKeptFiles = 32;

// A file opened for a search, locked exclusively: what the cache lends to one
// handle until it is given back.
struct Lease {
    File file;
    FileKey key;
    // The file's kept signatures (from its second search on), or null: then
    // the handle reads the file as it goes.
    std::shared_ptr<SignatureStore> store;
};

// Opens the file at `path` for a read-only exclusive search without waiting:
// the open kept from an earlier search when the path still names that file,
// else a new one. False when the file cannot be opened or locked (missing, not
// a regular file, held by another open).
bool open(const std::string& path, Lease& lease);

// Gives the lease the store of its file once the handle has read the header:
// the store kept when the file stands as it stood when the store was filled,
// a new empty one from the file's second search on in that state (a store of
// another shape is dropped), none otherwise or when there is no memory.
void attach(const std::string& path, Lease& lease, unsigned size, std::uint32_t count);

// Gives the file back when its handle closes: unlocked and kept open, with its
// store; the stores used longest ago are dropped while more than kLimitBytes
// are kept, and the files used longest ago closed while more than kKeptFiles
// are kept open.
void close(const std::string& path, Lease&& lease);

// Reads the first `n` bytes of the file at `path`, which `now` describes,
// through the open kept for it; false when none is kept for that file or the
// read fails.
bool readKept(const std::string& path, const FileKey& now, void* data, std::size_t n);

// Drops whatever is kept for this file (device and inode): it was open for
// writing.
void forget(const FileKey& file);

}  // namespace signature_cache
}  // namespace hsx
