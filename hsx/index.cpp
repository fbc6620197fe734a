#include "hsx/index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "hsx/errors.h"
#include "hsx/format.h"

namespace hsx {
namespace {

// Read run of a read-only handle: few calls per search, and still in the
// processor's second-level cache when the candidate test reads it. It holds a
// chunk of the signature store too.
constexpr std::uint32_t kReadRunBytes = 256 * 1024;
static_assert(kReadRunBytes / kMaxSignature >= kChunkRecords);

constexpr int kReadOnlyExclusive = 3;

std::int64_t recordOffset(std::uint32_t record, unsigned size) {
    return std::int64_t(kHeaderSize) + std::int64_t(record - 1) * size;
}

}  // namespace

std::size_t Index::bufferBytes(int kilobytes) {
    if (kilobytes == 0) return kDefaultBufferBytes;
    if (kilobytes < 1) return kMinBufferBytes;
    if (kilobytes > int(kMaxBufferBytes / 1024)) return kMaxBufferBytes;
    return std::clamp<std::size_t>(std::size_t(kilobytes) * 1024, kMinBufferBytes, kMaxBufferBytes);
}

bool Index::allocate(int bufferKb) {
    capacity_ = std::max<std::uint32_t>(1, std::uint32_t(bufferBytes(bufferKb) / rule_.size));
    room_ = readOnly_ ? std::max<std::uint32_t>(capacity_, kReadRunBytes / rule_.size) : capacity_;
    buffer_.reset(new (std::nothrow) std::uint8_t[std::size_t(room_) * rule_.size]);
    if (!buffer_ && room_ > capacity_) {
        room_ = capacity_;
        buffer_.reset(new (std::nothrow) std::uint8_t[std::size_t(room_) * rule_.size]);
    }
    first_ = 1;
    held_ = 0;
    return buffer_ != nullptr;
}

int Index::create(const std::string& path, int bufferKb, const PairRule& rule,
                  std::string_view key) {
    rule_ = rule;
    if (!allocate(bufferKb)) return HS_ERR_MEMORY;
    key_.assign(key.substr(0, std::min(key.find('\0'), kKeyMax)));

    std::uint8_t header[kHeaderSize] = {};
    putLe32(header + kCountOffset, 0);
    putLe32(header + kSizeOffset, rule_.size);
    putLe32(header + kExponentOffset, unsigned(std::countr_zero(rule_.size)));
    putLe16(header + kFoldingOffset, rule_.folding ? 1 : 0);
    putLe16(header + kFilterOffset, static_cast<std::uint16_t>(rule_.filter));
    putLe32(header + kLetterPairsOffset, rule_.letterPairs ? 1 : 0);
    std::memcpy(header + kKeyOffset, key_.data(), key_.size());

    file_ = File::create(path);
    if (!file_.valid()) return HS_ERR_CREATE;
    if (!file_.writeAt(0, header, kHeaderSize)) {
        file_.close();
        return HS_ERR_HEADER_WRITE;
    }
    path_ = path;
    return 0;
}

int Index::open(const std::string& path, int bufferKb, int mode) {
    if (mode < 0 || mode > 3) mode = 2;
    readOnly_ = mode >= 2;
    shared_ = mode == 0 || mode == 2;
    file_ = File::open(path, !readOnly_, !shared_);
    if (!file_.valid()) return HS_ERR_OPEN;

    std::uint8_t header[kHeaderSize];
    std::int64_t length = file_.size();
    if (length < std::int64_t(kHeaderSize) || !file_.readAt(0, header, kHeaderSize)) {
        file_.close();
        return HS_ERR_READ;
    }
    rule_.size = getLe16(header + kSizeOffset);
    rule_.folding = getLe16(header + kFoldingOffset) == 1;
    rule_.filter = getLe16(header + kFilterOffset);
    if (rule_.filter < 1 || rule_.filter > 3) rule_.filter = 1;
    rule_.letterPairs = getLe32(header + kLetterPairsOffset) == 1 && rule_.filter != 3;
    std::int64_t records =
        validSignatureSize(rule_.size) ? (length - std::int64_t(kHeaderSize)) / rule_.size : 0;
    // Sizes the pair rule cannot serve, and counts beyond a record number.
    if (!validSignatureSize(rule_.size) || (rule_.letterPairs && rule_.size < 32) ||
        records > std::int64_t(kMaxRecords)) {
        file_.close();
        return HS_ERR_READ;
    }
    count_ = std::uint32_t(records);
    const char* key = reinterpret_cast<const char*>(header + kKeyOffset);
    key_.assign(key, strnlen(key, kKeyArea));
    if (!allocate(bufferKb)) {
        file_.close();
        return HS_ERR_MEMORY;
    }
    path_ = path;
    FileKey state;
    if (mode == kReadOnlyExclusive && count_ > 0 && file_.identify(state)) {
        store_ = signature_cache::acquire(path_, state, rule_.size, count_);
        if (store_) failedChunks_.assign(std::size_t(count_ - 1) / kChunkRecords + 1, false);
    }
    return 0;
}

int Index::flush() {
    if (bufferChanged_ && held_ > 0 &&
        !file_.writeAt(recordOffset(first_, rule_.size), buffer_.get(),
                       std::size_t(held_) * rule_.size))
        return HS_ERR_WRITE;
    bufferChanged_ = false;
    return 0;
}

int Index::writeHeaderCount() {
    if (!headerChanged_) return 0;
    std::uint8_t count[4];
    putLe32(count, count_);
    if (!file_.writeAt(kCountOffset, count, sizeof count)) return HS_ERR_HEADER_WRITE;
    headerChanged_ = false;
    return 0;
}

int Index::add(std::string_view text, bool deleted) {
    if (readOnly_) return HS_ERR_READ_ONLY;
    if (count_ >= kMaxRecords) return HS_ERR_WRITE;
    std::uint32_t n = count_ + 1;
    if (held_ == 0 || held_ == capacity_ || first_ + held_ - 1 != count_) {
        if (int r = flush(); r < 0) return r;
        first_ = n;
        held_ = 0;
    }
    std::uint8_t* sig = slot(n);
    buildSignature(rule_, text, sig);
    if (deleted) sig[0] |= kDeletedMask;
    ++held_;
    count_ = n;
    bufferChanged_ = true;
    headerChanged_ = true;
    return int(n);
}

int Index::readAll(std::vector<std::uint8_t>& out) {
    if (int r = flush(); r < 0) return r;
    out.resize(std::size_t(count_) * rule_.size);
    if (!out.empty() && !file_.readAt(std::int64_t(kHeaderSize), out.data(), out.size()))
        return HS_ERR_READ;
    return 0;
}

int Index::set(std::string_view text) {
    if (count_ == 0) return HS_ERR_EMPTY;
    if (int r = flush(); r < 0) return r;
    if (int r = writeHeaderCount(); r < 0) return r;
    std::uint8_t sig[kMaxSignature];
    buildSignature(rule_, text, sig);
    query_ = makeQuery(sig, rule_.size);
    querySlices_ = signatureSlices(sig, rule_.size);
    maskChunk_ = kNoChunk;
    pending_ = 0;
    searchText_.assign(text);
    searchSet_ = true;
    position_ = 0;
    return 1;
}

int Index::nextExamining(bool hideDeleted) {
    while (position_ < count_) {
        if (!searchSet_) return HS_ERR_ARGUMENT;
        std::uint32_t n = position_ + 1;
        // A run already read is used up first, as the search without the
        // store would, so that read errors show where they would show there.
        if (store_ && !buffered(n)) {
            const std::uint32_t c = (n - 1) / kChunkRecords;
            if (const std::uint64_t* chunk = storedChunk(c)) {
                if (int found = nextInChunk(chunk, c, n, hideDeleted)) return found;
                continue;
            }
        }
        if (!buffered(n)) {
            // The scan stands on n from here on, whether or not it can be read.
            position_ = n;
            if (int r = flush(); r < 0) return r;
            if (!fetch(n)) return HS_ERR_READ;
        }
        std::uint32_t end = first_ + held_;  // one past the last buffered record
        std::size_t i = firstCandidate(query_, slot(n), end - n, hideDeleted);
        if (i < end - n) {
            position_ = n + std::uint32_t(i);
            return int(position_);
        }
        position_ = end - 1;
    }
    return 0;
}

// The stored slices of chunk c, read into the store now when they are not
// there yet; nullptr when the chunk cannot be read whole.
const std::uint64_t* Index::storedChunk(std::uint32_t c) {
    if (const std::uint64_t* chunk = store_->chunk(c)) return chunk;
    if (failedChunks_[c]) return nullptr;
    const std::uint32_t first = c * kChunkRecords + 1;
    const std::uint32_t records = std::min(kChunkRecords, count_ - first + 1);
    held_ = 0;  // the buffer holds the raw chunk for a moment
    if (records <= room_ && file_.readAt(recordOffset(first, rule_.size), buffer_.get(),
                                         std::size_t(records) * rule_.size)) {
        store_->fill(c, buffer_.get());
        return store_->chunk(c);
    }
    failedChunks_[c] = true;
    return nullptr;
}

// The first match from record n on within chunk c, or 0 with the scan
// moved to the chunk's last record. The deletion flag is tested per call:
// the matches of a word are kept whatever their flags (popPending).
int Index::nextInChunk(const std::uint64_t* chunk, std::uint32_t c, std::uint32_t n,
                       bool hideDeleted) {
    const std::uint32_t base = c * kChunkRecords;  // record base + 1 is the chunk's first
    const std::uint32_t records = std::min(kChunkRecords, count_ - base);
    const std::uint32_t words = (records + 63) / 64;
    if (maskChunk_ != c) {
        chunkMatches(chunk, querySlices_, masks_);
        for (std::uint32_t w = words; w < kChunkWords; ++w) masks_[w] = 0;
        if (records % 64) masks_[words - 1] &= ~std::uint64_t(0) >> (64 - records % 64);
        maskChunk_ = c;
    }
    const std::uint32_t at = n - 1 - base;
    std::uint32_t w = at / 64;
    std::uint64_t m = masks_[w] & (~std::uint64_t(0) << (at % 64));
    for (;;) {
        masks_[w] = 0;
        if (m) {
            pending_ = m;
            pendingDeleted_ = chunk[w];  // slice 0: the deletion flags
            pendingFirst_ = base + w * 64 + 1;
            pendingEnd_ = std::min(base + w * 64 + 64, base + records);
            if (int found = popPending(hideDeleted)) return found;
        }
        if (++w == words) break;
        m = masks_[w];
    }
    position_ = base + records;
    return 0;
}

// Reads the run of signatures that starts at n into the buffer. A long run
// that fails is tried again with the caller's buffer size, so that what can be
// read, and what is skipped, does not depend on the longer runs.
bool Index::fetch(std::uint32_t n) {
    first_ = n;
    held_ = 0;
    auto read = [&](std::uint32_t run) {
        if (!file_.readAt(recordOffset(n, rule_.size), buffer_.get(),
                          std::size_t(run) * rule_.size))
            return false;
        held_ = run;
        return true;
    };
    std::uint32_t left = count_ - n + 1;
    std::uint32_t longRun = std::min(room_, left), run = std::min(capacity_, left);
    return (longRun > run && read(longRun)) || read(run);
}

int Index::close() {
    int wrote = flush();
    int header = writeHeaderCount();
    // What was kept of this file no longer describes it.
    if (FileKey key; !readOnly_ && file_.identify(key)) signature_cache::forget(key);
    if (store_) signature_cache::release(path_, std::move(store_));
    file_.close();
    buffer_.reset();
    if (wrote < 0) return wrote;
    if (header < 0) return header;
    return 1;
}

}  // namespace hsx
