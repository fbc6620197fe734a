// Many ranges of one open file read at once: a system call costs more than
// reading a small range from the page cache does, and ranges that must come
// from the disk are then read side by side rather than one after the other.
// Uses the system's submission ring (io_uring) where it offers one, plain
// positioned reads where it does not, and for the first ranges a thread reads
// while the page cache holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace os {

struct RangeRead {
    std::uint64_t offset = 0;
    void* data = nullptr;
    std::uint32_t size = 0;
};

// Reads every range of `ranges` from the file open as `fd` into its buffer
// (the buffers must not overlap). Returns how many ranges from the first on
// were read whole; the range after them could not be (an error, or the file
// ended first) and those behind it may or may not have been. Ranges are read
// in any order. Never throws; a thread uses a ring of its own.
std::size_t readRanges(int fd, std::span<const RangeRead> ranges);

namespace testing {
// How readRanges reads: as needed (range by range while the page cache holds
// the ranges, through the ring once a thread has read many or one must come
// from the disk), always through the ring where there is one, or never.
enum class RingUse { AsNeeded, Always, Never };
void setRingUse(RingUse how);
}  // namespace testing

}  // namespace os
