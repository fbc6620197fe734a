#include "hsx/signature_cache.h"

#include <algorithm>
#include <bit>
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
      words_((count + 63) / 64),
      region_(std::size_t(size) * 8 * words_ * sizeof(std::uint64_t)),
      filled_(chunksOf(count)) {}

void SignatureStore::fill(std::uint32_t c, const std::uint8_t* raw) {
    if (filled_[c]) return;
    const std::uint32_t first = c * kChunkRecords;
    transposeChunk(raw, std::min(kChunkRecords, count_ - first), size_, base() + c * kChunkWords,
                   words_);
    filled_[c] = true;
    ++chunksFilled_;
}

std::uint32_t SignatureStore::population(unsigned j) {
    if (population_.empty()) population_.assign(std::size_t(size_) * 8, 0);
    if (population_[j] == 0) {
        population_[j] = std::uint32_t(countBits(slice(j), words_)) + 1;
    }
    return population_[j] - 1;
}

namespace signature_cache {
namespace {

struct Entry {
    File file;  // unlocked; invalid while lent out
    FileKey key;
    std::shared_ptr<SignatureStore> store;
    bool inUse = false;
    std::uint32_t searches = 0;  // of the file in this state, the one under way included
    std::uint64_t lastUse = 0;
};

std::mutex lock;
std::map<std::string, Entry> entries;  // by the path as opened
std::uint64_t clock = 0;

void trim() {
    std::size_t total = 0;
    for (const auto& [path, e] : entries) total += e.store ? e.store->bytes() : 0;
    const auto oldest = [](auto keep) {
        auto found = entries.end();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (!it->second.inUse && keep(it->second) &&
                (found == entries.end() || it->second.lastUse < found->second.lastUse))
                found = it;
        return found;
    };
    while (total > kLimitBytes) {
        auto it = oldest([](const Entry& e) { return e.store != nullptr; });
        if (it == entries.end()) break;
        total -= it->second.store->bytes();
        it->second.store.reset();
    }
    while (entries.size() > kKeptFiles) {
        auto it = oldest([](const Entry&) { return true; });
        if (it == entries.end()) break;
        entries.erase(it);
    }
}

}  // namespace

bool open(const std::string& path, Lease& lease) {
    std::lock_guard guard(lock);
    FileKey now;
    if (!File::identify(path, now)) return false;
    auto it = entries.find(path);
    if (it != entries.end() && !it->second.inUse && it->second.file.valid() &&
        it->second.key.sameFile(now)) {
        Entry& e = it->second;
        if (!e.file.lock(true)) return false;
        FileKey locked;
        if (!e.file.identify(locked)) {
            e.file.unlock();
            return false;
        }
        if (!(locked == e.key)) {
            File file = std::move(e.file);
            e = Entry{};
            e.file = std::move(file);
            e.key = locked;
        }
        ++e.searches;
        e.inUse = true;
        lease.file = std::move(e.file);
        lease.key = locked;
        lease.store = nullptr;
        return true;
    }
    File file = File::open(path, false, true);
    FileKey key;
    if (!file.valid() || !file.identify(key)) return false;
    if (it != entries.end() && it->second.inUse) {
        // Another handle of this process has the kept open (it cannot hold
        // the lock then); this one keeps nothing.
        lease = {std::move(file), key, nullptr};
        return true;
    }
    try {
        Entry& e = entries[path];
        e = Entry{};
        e.key = key;
        e.searches = 1;
        e.inUse = true;
    } catch (const std::bad_alloc&) {
        entries.erase(path);
    }
    lease = {std::move(file), key, nullptr};
    return true;
}

void attach(const std::string& path, Lease& lease, unsigned size, std::uint32_t count) {
    std::lock_guard guard(lock);
    auto it = entries.find(path);
    if (it == entries.end() || !it->second.inUse || !(it->second.key == lease.key)) return;
    Entry& e = it->second;
    if (e.store && (e.store->size() != size || e.store->count() != count)) e.store.reset();
    if (!e.store && e.searches >= 2 && count > 0) {
        try {
            auto store = std::make_shared<SignatureStore>(size, count);
            if (store->valid()) e.store = std::move(store);
        } catch (const std::bad_alloc&) {
        }
    }
    lease.store = e.store;
}

void close(const std::string& path, Lease&& lease) {
    lease.file.unlock();
    std::lock_guard guard(lock);
    auto it = entries.find(path);
    if (it == entries.end() || !it->second.inUse || it->second.file.valid() ||
        !(it->second.key == lease.key)) {
        lease.file.close();
        return;
    }
    Entry& e = it->second;
    e.file = std::move(lease.file);
    e.inUse = false;
    e.lastUse = ++clock;
    lease.store.reset();
    trim();
}

bool readKept(const std::string& path, const FileKey& now, void* data, std::size_t n) {
    std::lock_guard guard(lock);
    auto it = entries.find(path);
    return it != entries.end() && !it->second.inUse && it->second.file.valid() &&
           it->second.key.sameFile(now) && it->second.file.readAt(0, data, n);
}

void forget(const FileKey& file) {
    std::lock_guard guard(lock);
    std::erase_if(entries,
                  [&](const auto& e) { return !e.second.inUse && e.second.key.sameFile(file); });
}

}  // namespace signature_cache
}  // namespace hsx
