// Zeroed memory taken straight from the system for large tables that are
// filled piece by piece: reserved at once and, from 512 KB on, laid out in
// whole large pages (2 MB) where the system offers them, so that filling it
// takes few page faults. Such a region takes its memory in steps of 2 MB.
#pragma once

#include <cstddef>
#include <cstdint>

namespace os {

class MemoryRegion {
  public:
    MemoryRegion() = default;
    // `bytes` of zeroed memory; invalid (valid() false) when the system has
    // no room for them. Pages are taken from the system as they are first
    // written, so a region larger than its use costs address space only. The
    // first `small` bytes lie in small pages all the same: a region that
    // often stays barely used takes little.
    explicit MemoryRegion(std::size_t bytes, std::size_t small = 0);
    MemoryRegion(MemoryRegion&& other) noexcept;
    MemoryRegion& operator=(MemoryRegion&& other) noexcept;
    MemoryRegion(const MemoryRegion&) = delete;
    MemoryRegion& operator=(const MemoryRegion&) = delete;
    ~MemoryRegion();

    bool valid() const { return data_ != nullptr; }
    void* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Pages not yet taken are taken large from here on, in the small part too.
    void useLargePages();

  private:
    void release();
    void adviseLarge(std::uintptr_t from);
    void* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr;
    std::size_t mapped_ = 0;
    bool large_ = false;
};

}  // namespace os
