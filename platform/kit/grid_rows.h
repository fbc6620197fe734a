// The rows of a grid, kept compactly: each row is one record in a shared
// buffer (the lengths of its cells, then their code page 1251 bytes one after
// the other), found through one offset. A grid of 100,000 short rows takes a
// few megabytes, where a string per cell takes ten times that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/types.h"

namespace kit {

class GridRows {
  public:
    GridRows() = default;
    // Rows of `columns` cells each.
    explicit GridRows(std::size_t columns) : columns_(columns) {}

    std::size_t columns() const { return columns_; }
    std::size_t size() const { return offsets_.size(); }
    bool empty() const { return offsets_.empty(); }

    // Room for `rows` more rows holding `bytes` cell bytes in all.
    void reserve(std::size_t rows, std::size_t bytes);

    // Appends a row: cells beyond columns() are dropped, missing ones are
    // empty. Rows past 4 GB of cell bytes are a run-time error.
    void append(const std::vector<Text>& cells);
    void append(std::initializer_list<std::string_view> cells);

    // The cell of a row and a column, both from 0 and in range; the view
    // stays valid until the rows are next changed.
    std::string_view cell(std::size_t row, std::size_t column) const;
    std::vector<Text> row(std::size_t row) const;

    // Replaces a cell (row and column from 0, in range).
    void setCell(std::size_t row, std::size_t column, std::string_view value);

    // Stable sort by one column's bytes in unsigned order, the code page's
    // own; descending keeps equal rows in their order too. Returns where the
    // row that stood at `follow` stands now (`follow` out of range: itself).
    std::size_t sortBy(std::size_t column, bool ascending, std::size_t follow);

    void clear();

    // Bytes of memory held for the rows.
    std::size_t bytes() const;

  private:
    template <class T>
    void appendCells(const T* cells, std::size_t count);
    // The cells of a row's record, and the record's size in bytes.
    std::size_t cellsOf(std::size_t row, std::vector<std::string_view>& cells) const;
    // The offset of a record of `size` bytes about to be appended.
    std::uint32_t place(std::size_t size) const;
    void compact();

    std::size_t columns_ = 0;
    std::string bytes_;
    std::vector<std::uint32_t> offsets_;  // row records in row order
    std::size_t unused_ = 0;              // bytes of records a change moved away
};

}  // namespace kit
