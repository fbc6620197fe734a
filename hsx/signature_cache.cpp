#include "hsx/signature_cache.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>

namespace hsx {

namespace {

std::size_t chunksOf(std::uint32_t count) {
    return (std::size_t(count) + kChunkRecords - 1) / kChunkRecords;
}

}  // namespace

SignatureStore::SignatureStore(unsigned size, std::uint32_t count)
    : size_(size),
      count_(count),
      region_(chunksOf(count) * chunkWords(size) * sizeof(std::uint64_t)),
      filled_(chunksOf(count)) {}

void SignatureStore::fill(std::uint32_t c, const std::uint8_t* raw) {
    if (filled_[c]) return;
    const std::uint32_t first = c * kChunkRecords;
    transposeChunk(raw, std::min(kChunkRecords, count_ - first), size_, slices(c));
    filled_[c] = true;
    ++chunksFilled_;
}

namespace signature_cache {
namespace {

struct Entry {
    FileKey key;
    std::shared_ptr<SignatureStore> store;
    bool inUse = false;
    std::uint64_t lastUse = 0;
};

std::mutex lock;
std::map<std::string, Entry> entries;  // by the path as opened
std::uint64_t clock = 0;

void trim() {
    std::size_t total = 0;
    for (const auto& [path, e] : entries) total += e.store->bytes();
    while (total > kLimitBytes) {
        auto oldest = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (!it->second.inUse &&
                (oldest == entries.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == entries.end()) return;
        total -= oldest->second.store->bytes();
        entries.erase(oldest);
    }
}

}  // namespace

std::shared_ptr<SignatureStore> acquire(const std::string& path, const FileKey& key, unsigned size,
                                        std::uint32_t count) {
    std::lock_guard guard(lock);
    auto it = entries.find(path);
    if (it != entries.end()) {
        Entry& e = it->second;
        if (e.inUse) return nullptr;
        if (e.key == key && e.store->size() == size && e.store->count() == count) {
            e.inUse = true;
            return e.store;
        }
        entries.erase(it);
    }
    std::shared_ptr<SignatureStore> store;
    try {
        store = std::make_shared<SignatureStore>(size, count);
        if (!store->valid()) return nullptr;
        entries[path] = Entry{key, store, true, ++clock};
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return store;
}

void release(const std::string& path, std::shared_ptr<SignatureStore> store) {
    std::lock_guard guard(lock);
    auto it = entries.find(path);
    if (it == entries.end() || it->second.store != store) return;
    it->second.inUse = false;
    it->second.lastUse = ++clock;
    trim();
}

void forget(const FileKey& file) {
    std::lock_guard guard(lock);
    std::erase_if(entries, [&](const auto& e) { return e.second.key.sameFile(file); });
}

}  // namespace signature_cache
}  // namespace hsx
