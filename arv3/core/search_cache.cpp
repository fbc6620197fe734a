#include "arv3/core/search_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "arv3/core/substring.h"

namespace arv3 {

namespace {

constexpr std::size_t kSlotBytes = sizeof(std::uint32_t) + sizeof(std::uint16_t);
// The first texts of a column lie in small pages.
constexpr std::size_t kSmallTexts = 256 * 1024;

// Offsets count from the start of a column's texts: at most 4 GB of them.
constexpr std::size_t kMostText = 0xFFFFFFFFu;

}  // namespace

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

KeptColumn::KeptColumn(SearchCache& cache, std::uint32_t records, std::size_t room, bool marked)
    : cache_(cache),
      records_(records),
      marked_(marked),
      // Slots in small pages while few records are kept, but those of a
      // column with marks, and the marks, in large ones from the start: the
      // few hundred texts of a title search touch most of their small pages.
      slots_(std::size_t(records) * kSlotBytes, marked ? 0 : std::size_t(records) * kSlotBytes),
      markSlots_(marked ? (std::size_t(records) + 63) / 64 * sizeof(MarkBlock) : 0),
      region_(room + 16, kSmallTexts),
      room_(room) {
    // Zeroed memory: nothing kept for any record yet.
    offset_ = static_cast<std::uint32_t*>(slots_.data());
    length_ = offset_ ? reinterpret_cast<std::uint16_t*>(offset_ + records) : nullptr;
    marks_ = static_cast<MarkBlock*>(markSlots_.data());
    try {
        held_.assign((std::size_t(records) + 63) / 64, 0);
        if (marked) keptWords_.assign((std::size_t(records) + 63) / 64, 0);
    } catch (const std::bad_alloc&) {
    }
    texts_ = static_cast<char*>(region_.data());
    if (!valid()) room_ = 0;
}

void KeptColumn::keep(std::uint32_t n, std::string_view bytes) {
    if (n == 0 || n > records_ || holds(n) ||
        bytes.size() >= std::numeric_limits<std::uint16_t>::max())
        return;
    const std::size_t need = bytes.size() + 1;
    if (used_ + need > room_ || !cache_.take(need + sizeof(std::uint32_t))) return;
    try {
        order_.push_back(n);
        unsettled_.push_back(static_cast<std::uint16_t>(need));
    } catch (const std::bad_alloc&) {
        if (order_.size() > settled_ + unsettled_.size()) order_.pop_back();
        return;
    }
    held_[(n - 1) / 64] |= std::uint64_t(1) << ((n - 1) % 64);
    std::memcpy(texts_ + used_, bytes.data(), bytes.size());
    texts_[used_ + bytes.size()] = '\0';
    used_ += need;
    if (marks_ != nullptr && markAsKept_) mark(n, bytes);
}

void KeptColumn::settle() {
    // Most records' slots are written by now: large pages serve them better.
    if (!dense_ && settled_ + unsettled_.size() > records_ / 16) {
        dense_ = true;
        slots_.useLargePages();
    }
    for (std::uint16_t length : unsettled_) {
        const std::uint32_t n = order_[settled_++];
        offset_[n - 1] = static_cast<std::uint32_t>(settledBytes_);
        length_[n - 1] = length;
        settledBytes_ += length;
    }
    unsettled_.clear();
}

void KeptColumn::mark(std::uint32_t n, std::string_view bytes) {
    const std::uint64_t bit = std::uint64_t(1) << ((n - 1) % 64);
    if (keptWords_[(n - 1) / 64] & bit) return;
    const RunMark runs = RunMark::of(bytes);
    MarkBlock& block = marks_[(n - 1) / 64];
    for (int k = 0; k < RunMark::kWords; ++k)
        for (std::uint64_t m = runs.bits[k]; m; m &= m - 1)
            block.bits[k * 64 + std::countr_zero(m)] |= bit;
    keptWords_[(n - 1) / 64] |= bit;
}

void KeptColumn::makeMarks() {
    for (; markedUpTo_ < settled_; ++markedUpTo_) {
        const std::uint32_t n = order_[markedUpTo_];
        mark(n, std::string_view(texts_ + offset_[n - 1], length_[n - 1] - 1u));
    }
}

void KeptColumn::narrowByMarks(const RunMark& mark, std::vector<std::uint64_t>& bits) {
    if (marks_ == nullptr) return;
    settle();
    makeMarks();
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

void KeptColumn::scan(std::string_view needle, const std::function<void(std::uint32_t)>& visit) {
    settle();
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
    if (auto it = columns_.find(key); it != columns_.end()) {
        KeptColumn& c = *it->second;
        c.settle();
        // From its second search on, a column makes its texts' marks as it
        // keeps them, so that no one search makes them all.
        if (c.marks_ != nullptr && !c.markAsKept_) {
            c.makeMarks();
            c.markAsKept_ = true;
        }
        return &c;
    }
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
