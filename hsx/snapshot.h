// Every signature of one index file read at once, for scans that test many
// search texts against the same index (the builder's duplicate scan): the same
// candidates as HS_OPEN, HS_SET and HS_NEXT give, without reading the file
// once per search.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "hsx/candidate.h"
#include "hsx/signature.h"

namespace hsx {

class Snapshot {
  public:
    // Opens the file as HS_OPEN with mode 3 does (read-only, exclusive), reads
    // every signature and closes it. Returns 0, or the code HS_OPEN would give
    // (HS_ERR_OPEN, HS_ERR_READ, HS_ERR_MEMORY); the snapshot is then empty.
    int load(std::string_view name);

    std::uint32_t count() const { return count_; }

    // The search signature of `text` under the file's rule, as HS_SET builds it.
    Query query(std::string_view text) const;

    // Whether record n (1..count()) is a candidate of `q`, as HS_NEXT tests it.
    bool candidate(std::uint32_t n, const Query& q, bool hideDeleted) const {
        return firstCandidate(q, signatures_.data() + std::size_t(n - 1) * rule_.size, 1,
                              hideDeleted) == 0;
    }

  private:
    PairRule rule_;
    std::uint32_t count_ = 0;
    std::vector<std::uint8_t> signatures_;
};

}  // namespace hsx
