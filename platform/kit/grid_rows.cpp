#include "platform/kit/grid_rows.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/kit/error_handler.h"

namespace kit {
namespace {

constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();
// Moved-away records are dropped once they are half the buffer and this much.
constexpr std::size_t kCompactAt = 64 * 1024;

// Cell lengths are stored in 7-bit groups, low first, the high bit set on
// all but the last: one byte for any cell under 128 bytes.
std::size_t lengthSize(std::size_t n) {
    std::size_t size = 1;
    for (; n >= 0x80; n >>= 7) ++size;
    return size;
}

void putLength(std::string& out, std::size_t n) {
    for (; n >= 0x80; n >>= 7) out.push_back(static_cast<char>((n & 0x7f) | 0x80));
    out.push_back(static_cast<char>(n));
}

std::size_t getLength(const char*& p) {
    std::size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        n |= static_cast<std::size_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0) return n;
    }
}

}  // namespace

void GridRows::reserve(std::size_t rows, std::size_t bytes) {
    offsets_.reserve(offsets_.size() + rows);
    bytes_.reserve(std::min(kMaxBytes, bytes_.size() + bytes + rows * columns_));
}

void GridRows::append(const std::vector<Text>& cells) {
    appendCells(cells.data(), cells.size());
}

void GridRows::append(std::initializer_list<std::string_view> cells) {
    appendCells(cells.begin(), cells.size());
}

template <class T>
void GridRows::appendCells(const T* cells, std::size_t count) {
    const std::size_t n = std::min(count, columns_);
    std::size_t size = columns_ - n;  // a missing cell takes its length byte
    for (std::size_t c = 0; c < n; ++c) {
        const std::string_view cell(cells[c]);
        size += lengthSize(cell.size()) + cell.size();
    }
    const std::uint32_t offset = place(size);
    for (std::size_t c = 0; c < columns_; ++c)
        putLength(bytes_, c < n ? std::string_view(cells[c]).size() : 0);
    for (std::size_t c = 0; c < n; ++c) bytes_.append(std::string_view(cells[c]));
    offsets_.push_back(offset);
}

std::uint32_t GridRows::place(std::size_t size) const {
    if (size > kMaxBytes - bytes_.size()) runtimeError("Grid rows take more than 4 GB");
    return static_cast<std::uint32_t>(bytes_.size());
}

std::string_view GridRows::cell(std::size_t row, std::size_t column) const {
    const char* p = bytes_.data() + offsets_[row];
    std::size_t before = 0, length = 0;
    for (std::size_t c = 0; c < columns_; ++c) {
        const std::size_t n = getLength(p);
        if (c < column) {
            before += n;
        } else if (c == column) {
            length = n;
        }
    }
    return {p + before, length};
}

std::size_t GridRows::cellsOf(std::size_t row, std::vector<std::string_view>& cells) const {
    const char* start = bytes_.data() + offsets_[row];
    const char* p = start;
    cells.resize(columns_);
    std::vector<std::size_t> lengths(columns_);
    for (std::size_t& n : lengths) n = getLength(p);
    for (std::size_t c = 0; c < columns_; ++c) {
        cells[c] = std::string_view(p, lengths[c]);
        p += lengths[c];
    }
    return static_cast<std::size_t>(p - start);
}

std::vector<Text> GridRows::row(std::size_t row) const {
    std::vector<std::string_view> cells;
    cellsOf(row, cells);
    return {cells.begin(), cells.end()};
}

void GridRows::setCell(std::size_t row, std::size_t column, std::string_view value) {
    std::vector<std::string_view> cells;
    const std::size_t oldSize = cellsOf(row, cells);
    cells[column] = value;
    std::string record;
    for (std::string_view c : cells) putLength(record, c.size());
    for (std::string_view c : cells) record += c;
    if (record.size() == oldSize) {
        std::memcpy(bytes_.data() + offsets_[row], record.data(), record.size());
        return;
    }
    // Another length: the row's record moves to the end.
    const std::uint32_t offset = place(record.size());
    bytes_ += record;
    offsets_[row] = offset;
    unused_ += oldSize;
    if (unused_ >= kCompactAt && unused_ > bytes_.size() / 2) compact();
}

void GridRows::compact() {
    std::string kept;
    kept.reserve(bytes_.size() - unused_);
    std::vector<std::string_view> cells;
    for (std::size_t r = 0; r < offsets_.size(); ++r) {
        const std::size_t size = cellsOf(r, cells);
        const auto at = static_cast<std::uint32_t>(kept.size());
        kept.append(bytes_, offsets_[r], size);
        offsets_[r] = at;
    }
    bytes_ = std::move(kept);
    unused_ = 0;
}

std::size_t GridRows::sortBy(std::size_t column, bool ascending, std::size_t follow) {
    struct Key {
        std::string_view text;
        std::uint32_t offset;
    };
    std::vector<Key> keys;
    keys.reserve(offsets_.size());
    for (std::size_t r = 0; r < offsets_.size(); ++r)
        keys.push_back({cell(r, column), offsets_[r]});
    // string_view compares its chars as unsigned char: the code page's order.
    if (ascending) {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return a.text < b.text; });
    } else {
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return b.text < a.text; });
    }
    const bool tracked = follow < offsets_.size();
    const std::uint32_t followed = tracked ? offsets_[follow] : 0;
    for (std::size_t r = 0; r < keys.size(); ++r) {
        offsets_[r] = keys[r].offset;
        if (tracked && keys[r].offset == followed) follow = r;
    }
    return follow;
}

void GridRows::clear() {
    *this = GridRows(columns_);  // gives the memory back
}

std::size_t GridRows::bytes() const {
    return bytes_.capacity() + offsets_.capacity() * sizeof(std::uint32_t);
}

}  // namespace kit
