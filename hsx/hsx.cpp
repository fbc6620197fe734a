#include "hsx/hsx.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "hsx/format.h"
#include "hsx/index.h"

namespace hsx {
namespace {

std::mutex tableLock;
std::vector<std::unique_ptr<Index>> table;  // grows by kHandleSlots, freed when empty
std::atomic<bool (*)()> hidingQuery{nullptr};

// Every change of the table (a handle taken or freed) bumps the generation,
// under the lock. A thread remembers its last look-up and reuses it while the
// generation stands, so a walk of HS_NEXT calls takes no lock per call.
std::atomic<std::uint64_t> generation{0};
struct LastLookup {
    int handle = -1;
    std::uint64_t generation = ~std::uint64_t(0);
    Index* index = nullptr;
};
thread_local LastLookup last;

std::string withExtension(std::string_view name) {
    std::filesystem::path path{std::string(name)};
    if (!path.has_extension()) path += ".hsx";
    return path.string();
}

// Moves an index into the lowest free slot; -1 when no memory is left, and the
// caller still owns the index.
int take(std::unique_ptr<Index>& index) {
    std::lock_guard guard(tableLock);
    std::size_t slot = 0;
    while (slot < table.size() && table[slot]) ++slot;
    try {
        if (slot == table.size()) table.resize(table.size() + kHandleSlots);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    table[slot] = std::move(index);
    generation.fetch_add(1, std::memory_order_release);
    return int(slot);
}

Index* find(int handle) {
    if (handle == last.handle && last.generation == generation.load(std::memory_order_acquire))
        return last.index;
    std::lock_guard guard(tableLock);
    if (handle < 0 || std::size_t(handle) >= table.size()) return nullptr;
    last = {handle, generation.load(std::memory_order_relaxed), table[std::size_t(handle)].get()};
    return last.index;
}

std::unique_ptr<Index> release(int handle) {
    std::lock_guard guard(tableLock);
    if (handle < 0 || std::size_t(handle) >= table.size()) return nullptr;
    std::unique_ptr<Index> index = std::move(table[std::size_t(handle)]);
    if (index) generation.fetch_add(1, std::memory_order_release);
    bool empty = true;
    for (const auto& slot : table) empty = empty && !slot;
    if (empty) std::vector<std::unique_ptr<Index>>().swap(table);
    return index;
}

// Registers an index that opened; on a failed registration the file is closed again.
int registerOpen(std::unique_ptr<Index> index) {
    int handle = take(index);
    if (handle < 0) {
        index->close();
        return HS_ERR_MEMORY;
    }
    return handle;
}

}  // namespace

int HS_CREATE(std::string_view name, int bufferKb, int keySize, bool caseFolding, int filter,
              std::string_view keyExpression) {
    if (name.empty()) return HS_ERR_ARGUMENT;
    auto index = std::unique_ptr<Index>(new (std::nothrow) Index);
    if (!index) return HS_ERR_MEMORY;
    int r = index->create(withExtension(name), bufferKb,
                          ruleForCreation(keySize, caseFolding, filter), keyExpression);
    if (r < 0) return r;
    return registerOpen(std::move(index));
}

int HS_OPEN(std::string_view name, int bufferKb, int mode) {
    if (name.empty()) return HS_ERR_ARGUMENT;
    auto index = std::unique_ptr<Index>(new (std::nothrow) Index);
    if (!index) return HS_ERR_MEMORY;
    int r = index->open(withExtension(name), bufferKb, mode);
    if (r < 0) return r;
    return registerOpen(std::move(index));
}

int HS_ADD(int handle, std::string_view text, bool deleted) {
    Index* index = find(handle);
    if (!index) return HS_ERR_HANDLE;
    return index->add(text, deleted);
}

int HS_ADD(int handle, const TextSource& text, bool deleted) {
    if (!text) return HS_ERR_ARGUMENT;
    Index* index = find(handle);
    if (!index) return HS_ERR_HANDLE;
    if (index->readOnly()) return HS_ERR_READ_ONLY;
    // Obtained before a slot is taken, so an interrupted text leaves no record.
    std::optional<std::string> value;
    try {
        value = text();
    } catch (...) {
        return HS_ERR_ARGUMENT;
    }
    if (!value) return HS_ERR_ARGUMENT;
    return index->add(*value, deleted);
}

int HS_SET(int handle, std::string_view text) {
    Index* index = find(handle);
    if (!index) return HS_ERR_HANDLE;
    return index->set(text);
}

int HS_NEXT(int handle) {
    Index* index = find(handle);
    if (!index) return HS_ERR_HANDLE;
    bool (*query)() = hidingQuery.load();
    return index->next(query != nullptr && query());
}

int candidateBits(int handle, std::vector<std::uint64_t>& bits) {
    Index* index = find(handle);
    if (!index) return HS_ERR_HANDLE;
    bool (*query)() = hidingQuery.load();
    try {
        return index->candidates(query != nullptr && query(), bits);
    } catch (const std::bad_alloc&) {
        return HS_ERR_MEMORY;
    }
}

int narrowBits(int handle, const PairGroups& groups, std::vector<std::uint64_t>& bits) {
    Index* index = find(handle);
    if (!index) return HS_ERR_HANDLE;
    try {
        return index->narrow(groups, bits);
    } catch (const std::bad_alloc&) {
        return 0;  // nothing narrowed: still every record the groups keep
    }
}

int HS_CLOSE(int handle) {
    std::unique_ptr<Index> index = release(handle);
    if (!index) return HS_ERR_HANDLE;
    return index->close();
}

void setDeletedHiding(bool (*isHidingDeleted)()) {
    hidingQuery.store(isHidingDeleted);
}

}  // namespace hsx
