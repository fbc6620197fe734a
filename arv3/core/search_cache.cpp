#include "arv3/core/search_cache.h"

#include "arv3/core/substring.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>


namespace arv3 {

namespace {

constexpr std::size_t kSlotBytes = sizeof(std::uint32_t) + sizeof(std::uint16_t);

// Offsets count from the start of a column's texts: at most 4 GB of them.
constexpr std::size_t kMostText = 0xFFFFFFFFu;

}  // namespace

KeptMemory::KeptMemory(std::size_t bytes, std::size_t largeFrom) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    data_ = static_cast<char*>(p);
    size_ = bytes;
    adviseLarge(largeFrom);
}

KeptMemory::~KeptMemory() {
    if (data_) ::munmap(data_, size_);
}

void KeptMemory::useLargePages() {
    adviseLarge(0);
}

void KeptMemory::adviseLarge(std::size_t from) {
#ifdef MADV_HUGEPAGE
    // Large pages lie on their own boundaries: from the first one at `from`.
    constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data_);
    const auto at = (begin + from + kLarge - 1) & ~(kLarge - 1);
    const auto end = (begin + size_) & ~(kLarge - 1);
    if (data_ && at < end) ::madvise(reinterpret_cast<void*>(at), end - at, MADV_HUGEPAGE);
#else
    (void)from;
#endif
}

RunMark RunMark::of(std::string_view text) {
    RunMark m;
    const auto set = [&](std::uint32_t bit) { m.bits[bit / 64] |= std::uint64_t(1) << (bit % 64); };
    std::uint32_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        run = run << 8 | static_cast<unsigned char>(text[i]);
        if (i >= 2) set(((run & 0xFFFFFF) * 2654435761u) >> 23);
        if (i >= 3) set((run * 0x9E3779B1u + 0x7F4A7C15u) >> 23);
    }
    return m;
}

namespace {

// The first texts of a column lie in small pages.
constexpr std::size_t kSmallTexts = std::size_t(2) << 20;

}  // namespace

KeptColumn::KeptColumn(SearchCache& cache, std::uint32_t records, std::size_t room, bool marked)
    : cache_(cache),
      records_(records),
      marked_(marked),
      // Slots and marks in small pages while few records are kept.
      slots_(std::size_t(records) * kSlotBytes, std::size_t(records) * kSlotBytes),
      markSlots_(marked ? (std::size_t(records) + 63) / 64 * sizeof(MarkBlock) : 0,
                 (std::size_t(records) + 63) / 64 * sizeof(MarkBlock)),
      region_(room + 16, kSmallTexts),
      room_(room) {
    // Zeroed memory: nothing kept for any record yet.
    offset_ = reinterpret_cast<std::uint32_t*>(slots_.data());
    length_ = offset_ ? reinterpret_cast<std::uint16_t*>(offset_ + records) : nullptr;
    marks_ = reinterpret_cast<MarkBlock*>(markSlots_.data());
    if (marked) {
        try {
            keptWords_.assign((std::size_t(records) + 63) / 64, 0);
        } catch (const std::bad_alloc&) {
        }
    }
    texts_ = region_.data();
    if (!valid()) room_ = 0;
}

void KeptColumn::keep(std::uint32_t n, std::string_view bytes) {
    if (n == 0 || n > records_ || length_[n - 1] != 0 ||
        bytes.size() >= std::numeric_limits<std::uint16_t>::max())
        return;
    const std::size_t need = bytes.size() + 1;
    if (used_ + need > room_ || !cache_.take(need + sizeof(std::uint32_t))) return;
    try {
        order_.push_back(n);
    } catch (const std::bad_alloc&) {
        return;
    }
    std::memcpy(texts_ + used_, bytes.data(), bytes.size());
    texts_[used_ + bytes.size()] = '\0';
    if (marks_ != nullptr) {
        const RunMark mark = RunMark::of(bytes);
        const std::uint64_t bit = std::uint64_t(1) << ((n - 1) % 64);
        MarkBlock& block = marks_[(n - 1) / 64];
        for (int k = 0; k < RunMark::kWords; ++k)
            for (std::uint64_t m = mark.bits[k]; m; m &= m - 1)
                block.bits[k * 64 + std::countr_zero(m)] |= bit;
        keptWords_[(n - 1) / 64] |= bit;
    }
    offset_[n - 1] = static_cast<std::uint32_t>(used_);
    length_[n - 1] = static_cast<std::uint16_t>(bytes.size() + 1);
    used_ += need;
    // Most records' slots are written by now: large pages serve them better.
    if (!dense_ && order_.size() > records_ / 16) {
        dense_ = true;
        slots_.useLargePages();
        markSlots_.useLargePages();
    }
}

void KeptColumn::narrowByMarks(const RunMark& mark, std::vector<std::uint64_t>& bits) const {
    if (marks_ == nullptr) return;
    std::vector<unsigned> wanted;
    for (int k = 0; k < RunMark::kWords; ++k)
        for (std::uint64_t m = mark.bits[k]; m; m &= m - 1)
            wanted.push_back(unsigned(k * 64 + std::countr_zero(m)));
    if (wanted.empty()) return;
    const std::size_t words = std::min(bits.size(), keptWords_.size());
    for (std::size_t w = 0; w < words; ++w) {
        if (bits[w] == 0 || keptWords_[w] == 0) continue;
        std::uint64_t holds = ~std::uint64_t(0);
        for (unsigned j : wanted) holds &= marks_[w].bits[j];
        bits[w] &= holds | ~keptWords_[w];
    }
}

void KeptColumn::scan(std::string_view needle,
                      const std::function<void(std::uint32_t)>& visit) const {
    if (needle.empty() || used_ == 0) return;
    // The kept text that holds place `at`: the last whose offset is not after it.
    const auto textAt = [&](std::size_t at) {
        const auto it = std::upper_bound(
            order_.begin(), order_.end(), at,
            [&](std::size_t place, std::uint32_t n) { return place < offset_[n - 1]; });
        return *(it - 1);
    };
    const std::string_view texts(texts_, used_);
    for (std::size_t from = 0;;) {
        const std::size_t at = findFrom(texts, from, needle);
        if (at >= used_) return;
        const std::uint32_t n = textAt(at);
        visit(n);
        from = offset_[n - 1] + length_[n - 1];  // past its zero byte
    }
}

void SearchCache::attach(const table::Table& documents, const table::Table* upperCase) {
    const std::uint64_t upper = upperCase ? upperCase->openId() : 0;
    if (attached_ && documentsOpen_ == documents.openId() && upperCaseOpen_ == upper &&
        records_ == documents.recordCount())
        return;
    clear();
    attached_ = true;
    documentsOpen_ = documents.openId();
    upperCaseOpen_ = upper;
    records_ = documents.recordCount();
}

ResultSet SearchCache::takeSet() {
    if (spareSets_.empty()) return {};
    ResultSet set = std::move(spareSets_.back());
    spareSets_.pop_back();
    return set;
}

void SearchCache::giveBack(ResultSet&& set) {
    // The room of a long list is not worth keeping.
    if (set.capacity() > kSpareEntries) return;
    set.clear();
    // A search uses two, the result set and the kept set: the two roomiest stay.
    if (spareSets_.size() < 2) {
        spareSets_.push_back(std::move(set));
        return;
    }
    auto smallest = std::min_element(spareSets_.begin(), spareSets_.end(),
                                     [](auto& a, auto& b) { return a.capacity() < b.capacity(); });
    if (set.capacity() > smallest->capacity()) *smallest = std::move(set);
}

void SearchCache::clear() {
    columns_.clear();
    spareSets_.clear();
    used_ = 0;
    attached_ = false;
}

bool SearchCache::take(std::size_t n) {
    if (used_ + n > budget_) return false;
    used_ += n;
    return true;
}

KeptColumn* SearchCache::column(int key, std::size_t width, bool marked) {
    if (!attached_) return nullptr;
    if (auto it = columns_.find(key); it != columns_.end()) return it->second.get();
    const std::size_t slots =
        std::size_t(records_) * kSlotBytes +
        (marked ? (std::size_t(records_) + 63) / 64 * (sizeof(KeptColumn::MarkBlock) + 8) : 0);
    if (!take(slots)) return nullptr;
    // Room for every record's text, as far as the budget could ever allow.
    const std::size_t room = std::min({std::size_t(records_) * (width + 1), budget_, kMostText});
    auto& slot = columns_[key];
    slot.reset(new KeptColumn(*this, records_, room, marked));
    if (!slot->valid()) {
        columns_.erase(key);
        used_ -= slots;
        return nullptr;
    }
    try {
        slot->order_.reserve(std::min<std::size_t>(records_, room));
    } catch (const std::bad_alloc&) {
    }
    return slot.get();
}

}  // namespace arv3
