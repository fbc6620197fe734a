// Whether an index file is whole and belongs to its table: the engine reads
// any file it can open (taking the count from the length), so the programs
// ask this first, without opening the file for a search.
#pragma once

#include <cstdint>
#include <string>

namespace hsx {

enum class IndexFit {
    Whole,       // 512 + count * S bytes, count = the table's records
    Missing,     // no such file
    Unreadable,  // no regular file, no access, or no valid header
    Cut,         // the length does not match the header's count (a build cut short)
    OtherCount,  // whole, but built over a table of another record count
};

struct IndexCheck {
    IndexFit fit = IndexFit::Missing;
    std::uint32_t count = 0;  // the header's record count, when it could be read
};

// Reads the header's count and signature size and the length of the file at
// `path` (taken as it is, relative to the current folder) and compares them
// with each other and with `records`, the record count of the index's table.
// Never blocks and never changes the file.
IndexCheck checkIndex(const std::string& path, std::uint32_t records);

}  // namespace hsx
