// The signatures of read-only index files kept in memory for the process:
// while a handle is open and across later opens of the same file as long as
// it stands unchanged (same device, inode, size, modification and change
// times, checked at each open). Chunks are filled by the searches that read
// them, from ordinary reads, so a read error stays an error of that search and
// never a fault of the process. Thread-safe.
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

// One file's signatures as bit slices, chunk by chunk, in one region of
// memory that takes pages as chunks are filled.
class SignatureStore {
  public:
    // valid() tells whether the memory could be had.
    SignatureStore(unsigned size, std::uint32_t count);
    bool valid() const { return region_.valid(); }

    unsigned size() const { return size_; }
    std::uint32_t count() const { return count_; }

    // The slices of chunk c (records c * kChunkRecords + 1 on), nullptr
    // while it is not filled.
    const std::uint64_t* chunk(std::uint32_t c) const { return filled_[c] ? slices(c) : nullptr; }

    // Fills chunk c, once, from the raw signatures of its records.
    void fill(std::uint32_t c, const std::uint8_t* raw);

    // Bytes of the filled chunks.
    std::size_t bytes() const { return chunksFilled_ * chunkWords(size_) * sizeof(std::uint64_t); }

  private:
    std::uint64_t* slices(std::uint32_t c) const {
        return static_cast<std::uint64_t*>(region_.data()) + std::size_t(c) * chunkWords(size_);
    }

    unsigned size_;
    std::uint32_t count_;
    os::MemoryRegion region_;
    std::vector<bool> filled_;
    std::size_t chunksFilled_ = 0;
};

namespace signature_cache {

// The bytes of signatures the process keeps for files no handle has open.
inline constexpr std::size_t kLimitBytes = std::size_t(256) << 20;

// The store of the file at `path` as `key` describes it: the one kept from an
// earlier open of the file in that state, else a new empty one (replacing what
// was kept for another state). nullptr when the store is in use by another
// handle or there is no memory; the handle then reads the file as it goes.
std::shared_ptr<SignatureStore> acquire(const std::string& path, const FileKey& key, unsigned size,
                                        std::uint32_t count);

// Gives a store back when its handle closes; the stores used longest ago are
// dropped while more than kLimitBytes are kept.
void release(const std::string& path, std::shared_ptr<SignatureStore> store);

// Drops whatever is kept for this file (device and inode): it was open for
// writing.
void forget(const FileKey& file);

}  // namespace signature_cache
}  // namespace hsx
