#include "arv3/core/search_cache.h"

#include "arv3/core/substring.h"

#include <algorithm>
#include <cstring>
#include <limits>


namespace arv3 {

namespace {

constexpr std::size_t kSlotBytes = sizeof(std::uint32_t) + sizeof(std::uint16_t);

// Offsets count from the start of a column's texts: at most 4 GB of them.
constexpr std::size_t kMostText = 0xFFFFFFFFu;

}  // namespace

KeptColumn::KeptColumn(SearchCache& cache, std::uint32_t records, std::size_t room)
    : cache_(cache), records_(records), room_(room) {
    region_ = os::MemoryRegion(std::size_t(records) * kSlotBytes + room + 16);
    if (!region_.valid()) {
        room_ = 0;
        return;
    }
    // Zeroed memory: nothing kept for any record yet.
    auto* base = static_cast<char*>(region_.data());
    offset_ = reinterpret_cast<std::uint32_t*>(base);
    length_ = reinterpret_cast<std::uint16_t*>(base + std::size_t(records) * sizeof *offset_);
    texts_ = base + std::size_t(records) * kSlotBytes;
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
    offset_[n - 1] = static_cast<std::uint32_t>(used_);
    length_[n - 1] = static_cast<std::uint16_t>(bytes.size() + 1);
    used_ += need;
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

KeptColumn* SearchCache::column(int key, std::size_t width) {
    if (!attached_) return nullptr;
    if (auto it = columns_.find(key); it != columns_.end()) return it->second.get();
    const std::size_t slots = std::size_t(records_) * kSlotBytes;
    if (!take(slots)) return nullptr;
    // Room for every record's text, as far as the budget could ever allow.
    const std::size_t room = std::min({std::size_t(records_) * (width + 1), budget_, kMostText});
    auto& slot = columns_[key];
    slot.reset(new KeptColumn(*this, records_, room));
    if (!slot->region_.valid()) {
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
