#include "hsx/index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "hsx/errors.h"
#include "hsx/format.h"

namespace hsx {
namespace {

// Read runs of a read-only handle: few calls per search, and still in the
// processor's second-level cache when the candidate test reads them. A scan
// reads short runs, which take few new pages; a chunk of the signature store
// is read whole.
constexpr std::uint32_t kScanRunBytes = 64 * 1024;
constexpr std::uint32_t kChunkRunBytes = 256 * 1024;
static_assert(kChunkRunBytes / kMaxSignature >= kChunkRecords);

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
    room_ = capacity_;
    buffer_.reset(new (std::nothrow) std::uint8_t[std::size_t(room_) * rule_.size]);
    first_ = 1;
    held_ = 0;
    return buffer_ != nullptr;
}

// A read-only handle reads in long runs once it reads at all: a search that
// the kept signatures answer takes no room for them.
bool Index::roomForRuns(std::uint32_t bytes) {
    const std::uint32_t runs = std::max<std::uint32_t>(capacity_, bytes / rule_.size);
    if (!readOnly_ || room_ >= runs) return true;
    std::unique_ptr<std::uint8_t[]> longer(new (std::nothrow)
                                               std::uint8_t[std::size_t(runs) * rule_.size]);
    if (!longer) return false;
    buffer_ = std::move(longer);
    room_ = runs;
    held_ = 0;
    return true;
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
    signature_cache::Lease lease;
    if (mode == kReadOnlyExclusive) {
        if (!signature_cache::open(path, lease)) return HS_ERR_OPEN;
        file_ = std::move(lease.file);
        leased_ = true;
        leaseKey_ = lease.key;
    } else {
        file_ = File::open(path, !readOnly_, !shared_);
    }
    if (!file_.valid()) return HS_ERR_OPEN;
    // A failure gives a leased file back as it was lent.
    const auto fail = [&](int code) {
        if (leased_) {
            lease.file = std::move(file_);
            signature_cache::close(path, std::move(lease));
            leased_ = false;
        }
        file_.close();
        return code;
    };

    std::uint8_t header[kHeaderSize];
    std::int64_t length = file_.size();
    if (length < std::int64_t(kHeaderSize) || !file_.readAt(0, header, kHeaderSize))
        return fail(HS_ERR_READ);
    rule_.size = getLe16(header + kSizeOffset);
    rule_.folding = getLe16(header + kFoldingOffset) == 1;
    rule_.filter = getLe16(header + kFilterOffset);
    if (rule_.filter < 1 || rule_.filter > 3) rule_.filter = 1;
    rule_.letterPairs = getLe32(header + kLetterPairsOffset) == 1 && rule_.filter != 3;
    std::int64_t records =
        validSignatureSize(rule_.size) ? (length - std::int64_t(kHeaderSize)) / rule_.size : 0;
    // Sizes the pair rule cannot serve, and counts beyond a record number.
    if (!validSignatureSize(rule_.size) || (rule_.letterPairs && rule_.size < 32) ||
        records > std::int64_t(kMaxRecords))
        return fail(HS_ERR_READ);
    count_ = std::uint32_t(records);
    const char* key = reinterpret_cast<const char*>(header + kKeyOffset);
    key_.assign(key, strnlen(key, kKeyArea));
    if (!allocate(bufferKb)) return fail(HS_ERR_MEMORY);
    path_ = path;
    if (leased_) {
        lease.file = std::move(file_);
        signature_cache::attach(path_, lease, rule_.size, count_);
        file_ = std::move(lease.file);
        store_ = std::move(lease.store);
        if (store_) failedChunks_.assign(store_->chunks(), false);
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
            if (storedChunk(c)) {
                if (int found = nextInChunk(c, n, hideDeleted)) return found;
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

// Whether chunk c of the store is filled, reading it into the store now when
// it is not yet; false when it cannot be read whole.
bool Index::storedChunk(std::uint32_t c) {
    if (store_->filled(c)) return true;
    if (failedChunks_[c]) return false;
    const std::uint32_t first = c * kChunkRecords + 1;
    const std::uint32_t records = std::min(kChunkRecords, count_ - first + 1);
    held_ = 0;  // the buffer holds the raw chunk for a moment
    if (roomForRuns(kChunkRunBytes) && records <= room_ &&
        file_.readAt(recordOffset(first, rule_.size), buffer_.get(),
                     std::size_t(records) * rule_.size)) {
        store_->fill(c, buffer_.get());
        return true;
    }
    failedChunks_[c] = true;
    return false;
}

// Whether every chunk of the store is filled now.
bool Index::completeStore() {
    if (!store_) return false;
    for (std::uint32_t c = 0; c < store_->chunks(); ++c)
        if (!storedChunk(c)) return false;
    return true;
}

// The first match from record n on within chunk c, or 0 with the scan
// moved to the chunk's last record. The deletion flag is tested per call:
// the matches of a word are kept whatever their flags (popPending).
int Index::nextInChunk(std::uint32_t c, std::uint32_t n, bool hideDeleted) {
    const std::uint32_t base = c * kChunkRecords;  // record base + 1 is the chunk's first
    const std::uint32_t records = std::min(kChunkRecords, count_ - base);
    const std::uint32_t words = (records + 63) / 64;
    const std::uint64_t* deleted = store_->slice(0) + c * kChunkWords;
    if (maskChunk_ != c) {
        chunkMatches(deleted, store_->words(), querySlices_, words, masks_);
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
            pendingDeleted_ = deleted[w];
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

int Index::candidates(bool hideDeleted, std::vector<std::uint64_t>& bits) {
    bits.assign((std::size_t(count_) + 63) / 64, 0);
    if (count_ == 0) return 0;
    // From the start with every chunk kept: the slices alone answer, the
    // rarest first, a block of records at a time, until a block is empty.
    if (searchSet_ && position_ == 0 && pending_ == 0 && held_ == 0 && completeStore()) {
        std::vector<std::uint16_t> order = querySlices_;
        for (std::uint16_t j : order)
            if (store_->population(j) == 0) {
                position_ = count_;
                return 0;
            }
        std::sort(order.begin(), order.end(), [&](std::uint16_t a, std::uint16_t b) {
            return store_->population(a) < store_->population(b);
        });
        const std::uint64_t* deleted = store_->slice(0);
        const std::uint32_t words = store_->words();
        int found = 0;
        for (std::uint32_t from = 0; from < words; from += kChunkWords) {
            const std::uint32_t to = std::min(words, from + kChunkWords);
            std::uint64_t* out = bits.data() + from;
            chunkMatches(deleted + from, words, order, to - from, out);
            if (hideDeleted)
                for (std::uint32_t w = 0; w < to - from; ++w) out[w] &= ~deleted[from + w];
        }
        if (count_ % 64) bits.back() &= ~std::uint64_t(0) >> (64 - count_ % 64);
        found = int(countBits(bits.data(), bits.size()));
        position_ = count_;
        return found;
    }
    int found = 0;
    for (;;) {
        const int n = next(hideDeleted);
        if (n <= 0) return n < 0 ? n : found;
        bits[std::size_t(n - 1) / 64] |= std::uint64_t(1) << ((n - 1) % 64);
        ++found;
    }
}

int Index::narrow(const PairGroups& groups, std::vector<std::uint64_t>& bits) {
    if (int r = flush(); r < 0) return r;
    const std::size_t words = std::min(bits.size(), (std::size_t(count_) + 63) / 64);
    // The bits of each group, as slices and as a signature mask.
    std::vector<std::vector<std::uint16_t>> slices;
    std::vector<std::array<std::uint64_t, kMaxSignature / 8>> masks;
    for (const auto& group : groups) {
        std::vector<std::uint16_t>& js = slices.emplace_back();
        std::array<std::uint64_t, kMaxSignature / 8>& mask = masks.emplace_back();
        mask.fill(0);
        for (const auto& [c1, c2] : group) {
            const unsigned bit = pairBit(rule_, c1, c2);
            if (bit == 0) continue;
            js.push_back(static_cast<std::uint16_t>(bit - 1));
            std::uint8_t byte[kMaxSignature / 8 * 8] = {};
            std::memcpy(byte, mask.data(), sizeof byte);
            byte[(bit - 1) / 8] |= static_cast<std::uint8_t>(0x80u >> ((bit - 1) % 8));
            std::memcpy(mask.data(), byte, sizeof byte);
        }
        // A group of pairs that set no bit admits every record.
        if (js.empty()) {
            slices.pop_back();
            masks.pop_back();
        }
    }
    if (slices.empty()) return 0;
    if (completeStore()) {
        for (const std::vector<std::uint16_t>& js : slices)
            for (std::size_t w = 0; w < words; ++w) {
                if (bits[w] == 0) continue;
                std::uint64_t any = 0;
                for (std::uint16_t j : js) any |= store_->slice(j)[w];
                bits[w] &= any;
            }
        return 0;
    }
    // Without kept slices: the runs that hold a record still set are read.
    const unsigned lanes = rule_.size / 8;
    for (std::uint32_t n = 1; n <= count_;) {
        const std::size_t w = (n - 1) / 64;
        if (w >= words) break;
        if (bits[w] == 0) {
            n = std::uint32_t(w + 1) * 64 + 1;
            continue;
        }
        if (!buffered(n)) {
            if (!fetch(n)) {
                n = std::min(count_, n + capacity_ - 1) + 1;  // left as they are
                continue;
            }
        }
        const std::uint32_t end = first_ + held_;
        for (; n < end; ++n) {
            std::uint64_t& word = bits[(n - 1) / 64];
            const std::uint64_t bit = std::uint64_t(1) << ((n - 1) % 64);
            if (!(word & bit)) continue;
            std::uint64_t sig[kMaxSignature / 8];
            std::memcpy(sig, slot(n), rule_.size);
            for (const auto& mask : masks) {
                std::uint64_t any = 0;
                for (unsigned k = 0; k < lanes; ++k) any |= sig[k] & mask[k];
                if (any == 0) {
                    word &= ~bit;
                    break;
                }
            }
        }
    }
    return 0;
}

// Reads the run of signatures that starts at n into the buffer. A long run
// that fails is tried again with the caller's buffer size, so that what can be
// read, and what is skipped, does not depend on the longer runs.
bool Index::fetch(std::uint32_t n) {
    first_ = n;
    held_ = 0;
    roomForRuns(kScanRunBytes);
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
    if (leased_) {
        signature_cache::Lease lease{std::move(file_), leaseKey_, std::move(store_)};
        signature_cache::close(path_, std::move(lease));
        leased_ = false;
    }
    store_.reset();
    file_.close();
    buffer_.reset();
    if (wrote < 0) return wrote;
    if (header < 0) return header;
    return 1;
}

}  // namespace hsx
