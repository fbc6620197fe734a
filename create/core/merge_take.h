// What the first merge takes from base2.db1, and so what the second must take
// from base2.db2: every record of the source but those it passed over (records
// marked deleted while they are hidden), in record order. The second merge
// follows what the first took, whatever the hiding is in its own run and
// whatever marks base2.db2 carries, so that both append twins.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/table/table.h"

namespace create {

struct PassedRun {
    std::uint32_t first = 0, last = 0;  // record numbers, both passed over
    bool operator==(const PassedRun&) const = default;
};

struct MergeTake {
    std::uint32_t records = 0;      // of the source when the first merge ran
    std::vector<PassedRun> passed;  // ascending, apart from each other, within 1..records

    // How many records are taken.
    std::uint32_t taken() const;
    // The first record taken after record `after` (0: from the first); 0 when
    // there is none.
    std::uint32_t next(std::uint32_t after) const;
    // The runs are ascending, not touching, and within 1..records.
    bool wellFormed() const;
    bool operator==(const MergeTake&) const = default;
};

// The records of `source` that a walk from its top by the table layer's skip
// reaches. Leaves the source at its end.
table::Result<MergeTake> takeOf(table::Table& source);

}  // namespace create
