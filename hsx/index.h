// One open signature index: the state a handle holds and the work of the six
// operations on it. Not thread-safe; the handle table serialises access to
// the table itself, and one index is used from one thread at a time.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hsx/bit_slices.h"
#include "hsx/candidate.h"
#include "hsx/file.h"
#include "hsx/signature.h"
#include "hsx/signature_cache.h"

namespace hsx {

class Index {
  public:
    // Buffer bytes for a buffer-size argument in kilobytes.
    static std::size_t bufferBytes(int kilobytes);

    // Creates the file and writes its header with count 0. Returns 0 or a
    // negative code (HS_ERR_MEMORY, HS_ERR_CREATE, HS_ERR_HEADER_WRITE).
    int create(const std::string& path, int bufferKb, const PairRule& rule, std::string_view key);

    // Opens an existing file in mode 0..3. Returns 0 or a negative code
    // (HS_ERR_OPEN, HS_ERR_READ, HS_ERR_MEMORY); a failure leaves the file
    // untouched. Mode 3 takes the file from the process's cache of index files
    // and searches the signatures kept there for it (signature_cache.h).
    int open(const std::string& path, int bufferKb, int mode);

    // Appends the signature of `text`; returns the new record number or a negative code.
    int add(std::string_view text, bool deleted);
    bool readOnly() const { return readOnly_; }

    // Writes what is pending and starts a search for `text`; returns 1 or a negative code.
    int set(std::string_view text);

    // The next candidate after the scan position, 0 at the end, or a negative code.
    int next(bool hideDeleted) {
        if (pending_) {
            if (int n = popPending(hideDeleted)) return n;
        }
        return nextExamining(hideDeleted);
    }

    // Every candidate next() would return from the scan position on, as bits
    // over the records (bit (n - 1) % 64 of word (n - 1) / 64 for record n;
    // `bits` is sized and cleared first); the scan then stands at the end.
    // Returns their number, or the code next() gives on the way (the
    // candidates before it are set).
    int candidates(bool hideDeleted, std::vector<std::uint64_t>& bits);

    // Clears in `bits` (as candidates() sets them) every record that the
    // groups do not keep (signature.h), the pairs taken by this file's rule.
    // Deletion flags count for nothing. Records that cannot be read stay as
    // they are. Returns 0 or HS_ERR_WRITE.
    int narrow(const PairGroups& groups, std::vector<std::uint64_t>& bits);

    // Writes what is pending and closes the file; returns 1 or the first write's code.
    int close();

    // Reads every signature into `out` (count() * S bytes); 0 or HS_ERR_READ.
    int readAll(std::vector<std::uint8_t>& out);

    std::uint32_t count() const { return count_; }
    const PairRule& rule() const { return rule_; }
    const std::string& keyExpression() const { return key_; }

  private:
    bool allocate(int bufferKb);
    // Makes room for read runs of `bytes` (a read-only handle); false when
    // there is no memory for them.
    bool roomForRuns(std::uint32_t bytes);
    bool fetch(std::uint32_t n);
    bool buffered(std::uint32_t n) const { return held_ > 0 && n >= first_ && n < first_ + held_; }
    int nextExamining(bool hideDeleted);
    bool storedChunk(std::uint32_t c);
    bool completeStore();
    int nextInChunk(std::uint32_t c, std::uint32_t n, bool hideDeleted);
    // The first match left in the word being walked, or 0 with the scan moved
    // to the word's end; everything up to a match counts as examined.
    int popPending(bool hideDeleted) {
        const std::uint64_t live = hideDeleted ? pending_ & ~pendingDeleted_ : pending_;
        if (!live) {
            pending_ = 0;
            position_ = pendingEnd_;
            return 0;
        }
        const int bit = std::countr_zero(live);
        pending_ &= ~((std::uint64_t(2) << bit) - 1);
        position_ = pendingFirst_ + std::uint32_t(bit);
        return int(position_);
    }
    int flush();
    int writeHeaderCount();
    std::uint8_t* slot(std::uint32_t record) {
        return buffer_.get() + std::size_t(record - first_) * rule_.size;
    }

    File file_;
    std::string path_;
    bool readOnly_ = false;
    bool shared_ = false;
    bool leased_ = false;  // mode 3: file_ belongs to the cache of index files
    FileKey leaseKey_;
    PairRule rule_;
    std::string key_;
    std::uint32_t count_ = 0;

    // Signature buffer: records first_ .. first_ + held_ - 1. capacity_ is the
    // buffer size the caller asked for; a read-only handle's buffer makes room
    // for longer read runs (room_) when it first reads, which the search reads
    // in one call.
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint32_t capacity_ = 0;
    std::uint32_t room_ = 0;
    std::uint32_t first_ = 1;
    std::uint32_t held_ = 0;
    bool bufferChanged_ = false;
    bool headerChanged_ = false;

    bool searchSet_ = false;
    Query query_;
    std::string searchText_;
    std::uint32_t position_ = 0;

    // Signatures kept in memory (mode 3 only; null otherwise, at a file's first
    // search, or when none can be had), the slices the search signature sets,
    // the matches of one chunk not yet returned, and the chunks whose read
    // failed on this handle (they are read run by run as without the store).
    std::shared_ptr<SignatureStore> store_;
    std::vector<std::uint16_t> querySlices_;
    std::uint32_t maskChunk_ = kNoChunk;
    std::uint64_t masks_[kChunkWords] = {};
    // The word being walked: its matches not yet returned, its deletion flags,
    // the record of its bit 0 and its last record.
    std::uint64_t pending_ = 0;
    std::uint64_t pendingDeleted_ = 0;
    std::uint32_t pendingFirst_ = 0;
    std::uint32_t pendingEnd_ = 0;
    std::vector<bool> failedChunks_;
    static constexpr std::uint32_t kNoChunk = 0xFFFFFFFF;
};

}  // namespace hsx
