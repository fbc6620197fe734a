#include "platform/os/memory_region.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace os {
namespace {

// Large pages are 2 MB. A region of a quarter of that or more is laid out in
// whole large pages: a page fault costs about as much as zeroing a large page
// on the machines measured, so a few large ones beat hundreds of small ones.
constexpr std::size_t kLargePage = std::size_t(2) << 20;
constexpr std::size_t kLargeFrom = kLargePage / 4;
constexpr std::size_t kSmallPage = 4096;

std::uintptr_t roundUp(std::uintptr_t at, std::size_t unit) {
    return (at + unit - 1) / unit * unit;
}

}  // namespace

MemoryRegion::MemoryRegion(std::size_t bytes, std::size_t small) {
    if (bytes == 0) return;
    const bool large = bytes >= kLargeFrom;
    const std::size_t pages = roundUp(bytes, kLargePage);
    const std::size_t length = large ? pages + 2 * kLargePage : bytes;
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    mapping_ = p;
    mapped_ = length;
    auto at = reinterpret_cast<std::uintptr_t>(p);
    // A small part shorter than a large page ends where the first one begins.
    small = std::min<std::size_t>(roundUp(small, kSmallPage), bytes);
    const std::size_t head = small > 0 && small < kLargePage ? kLargePage - small : 0;
    if (large) at = roundUp(at, kLargePage) + head;
    data_ = reinterpret_cast<void*>(at);
    size_ = bytes;
    large_ = large;
    if (large) adviseLarge(roundUp(at + small, kLargePage));
}

void MemoryRegion::useLargePages() {
    if (large_) adviseLarge(reinterpret_cast<std::uintptr_t>(data_) / kLargePage * kLargePage);
}

void MemoryRegion::adviseLarge(std::uintptr_t from) {
#ifdef MADV_HUGEPAGE
    const std::uintptr_t end = roundUp(reinterpret_cast<std::uintptr_t>(data_) + size_, kLargePage);
    if (from < end) ::madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
#else
    (void)from;
#endif
}

MemoryRegion::MemoryRegion(MemoryRegion&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      large_(std::exchange(other.large_, false)) {}

MemoryRegion& MemoryRegion::operator=(MemoryRegion&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
        large_ = std::exchange(other.large_, false);
    }
    return *this;
}

MemoryRegion::~MemoryRegion() {
    release();
}

void MemoryRegion::release() {
    if (mapping_) ::munmap(mapping_, mapped_);
    data_ = mapping_ = nullptr;
    size_ = mapped_ = 0;
    large_ = false;
}

}  // namespace os
