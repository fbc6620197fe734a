// Fields of a batch of records read from a table at once, for the search's
// tests and entries to take one by one afterwards.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/table.h"

namespace arv3 {

class RecordsAhead {
  public:
    // Reads the field runs of each of `wanted` (ascending), in place of the
    // batch before. From the first record that cannot be read on none is
    // held: its own read reports the failure.
    void read(const table::Table& table, std::span<const std::uint32_t> wanted,
              std::span<const table::Table::FieldRun> runs) {
        records_.clear();
        if (wanted.empty()) return;
        std::size_t whole = 0;
        (void)table.readFieldsOf(wanted, runs, values_, whole);
        width_ = values_.size() / wanted.size();
        records_.assign(wanted.begin(), wanted.begin() + std::ptrdiff_t(whole));
    }

    // Record n's bytes, the runs one after the other; false when it was not read.
    bool find(std::uint32_t n, std::string_view& out) const {
        const auto it = std::lower_bound(records_.begin(), records_.end(), n);
        if (it == records_.end() || *it != n) return false;
        out = std::string_view(values_).substr(std::size_t(it - records_.begin()) * width_, width_);
        return true;
    }

  private:
    std::vector<std::uint32_t> records_;  // ascending
    std::string values_;
    std::size_t width_ = 0;
};

}  // namespace arv3
