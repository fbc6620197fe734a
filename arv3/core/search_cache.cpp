#include "arv3/core/search_cache.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace arv3 {

KeptColumn::KeptColumn(SearchCache& cache, std::uint32_t records, std::uint32_t* offset,
                       std::uint16_t* length)
    : cache_(cache),
      base_(static_cast<const char*>(cache.memory_.data())),
      records_(records),
      offset_(offset),
      length_(length) {}

void KeptColumn::keep(std::uint32_t n, std::string_view bytes) {
    if (n == 0 || n > records_ || bytes.size() >= std::numeric_limits<std::uint16_t>::max()) return;
    char* at = cache_.take(bytes.size());
    if (at == nullptr) return;
    std::memcpy(at, bytes.data(), bytes.size());
    offset_[n - 1] = static_cast<std::uint32_t>(at - base_);
    length_[n - 1] = static_cast<std::uint16_t>(bytes.size() + 1);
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
    memory_ = os::MemoryRegion();
    used_ = 0;
    attached_ = false;
}

char* SearchCache::take(std::size_t n, std::size_t align) {
    const std::size_t at = (used_ + align - 1) / align * align;
    if (!memory_.valid() || at + n > memory_.size()) return nullptr;
    used_ = at + n;
    return static_cast<char*>(memory_.data()) + at;
}

KeptColumn* SearchCache::column(int key) {
    if (!attached_) return nullptr;
    if (auto it = columns_.find(key); it != columns_.end()) return it->second.get();
    // Offsets count from the start of the memory: at most 4 GB of it.
    if (!memory_.valid() && budget_ > 0)
        memory_ = os::MemoryRegion(std::min<std::size_t>(budget_, 0xFFFFFFFFu));
    const std::size_t slots =
        std::size_t(records_) * (sizeof(std::uint32_t) + sizeof(std::uint16_t));
    if (!memory_.valid() || used_ + slots + sizeof(std::uint32_t) > memory_.size()) return nullptr;
    // Zeroed memory: nothing kept for any record yet.
    auto* offset = reinterpret_cast<std::uint32_t*>(take(records_ * sizeof(std::uint32_t), 4));
    auto* length = reinterpret_cast<std::uint16_t*>(take(records_ * sizeof(std::uint16_t), 2));
    auto& slot = columns_[key];
    slot.reset(new KeptColumn(*this, records_, offset, length));
    return slot.get();
}

}  // namespace arv3
