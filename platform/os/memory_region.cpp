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

}  // namespace

MemoryRegion::MemoryRegion(std::size_t bytes, std::size_t small) {
    if (bytes == 0) return;
    const bool large = bytes >= kLargeFrom;
    // The small part ends where the first large page begins.
    small = large ? std::min((small + kSmallPage - 1) / kSmallPage * kSmallPage, kLargePage) : 0;
    const std::size_t pages = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    const std::size_t length = large ? pages + 2 * kLargePage : bytes;
    void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return;
    mapping_ = p;
    mapped_ = length;
    auto at = reinterpret_cast<std::uintptr_t>(p);
    if (large) at = ((at + kLargePage - 1) & ~(kLargePage - 1)) + (small ? kLargePage - small : 0);
    data_ = reinterpret_cast<void*>(at);
    size_ = bytes;
#ifdef MADV_HUGEPAGE
    if (large) ::madvise(static_cast<char*>(data_) + small, pages, MADV_HUGEPAGE);
#endif
}

MemoryRegion::MemoryRegion(MemoryRegion&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)) {}

MemoryRegion& MemoryRegion::operator=(MemoryRegion&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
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
}

}  // namespace os
