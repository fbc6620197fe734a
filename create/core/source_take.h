// What a step that appends from a source table takes of it, in record order:
// every record but those it passed over (records marked deleted while they
// are hidden). The first merge takes from base2.db1 and the second the twins
// of the same records from base2.db2, whatever the hiding in its own run and
// whatever marks base2.db2 carries; the copy takes from sp1.dbf. A step's
// mark keeps its take, so that what it appended can be told from its source.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/table/table.h"

namespace create {

struct PassedRun {
    std::uint32_t first = 0, last = 0;  // record numbers, both passed over
    bool operator==(const PassedRun&) const = default;
};

struct SourceTake {
    std::uint32_t records = 0;      // of the source when the step ran
    std::vector<PassedRun> passed;  // ascending, apart from each other, within 1..records

    // How many records are taken.
    std::uint32_t taken() const;
    // The first record taken after record `after` (0: from the first); 0 when
    // there is none.
    std::uint32_t next(std::uint32_t after) const;
    // The runs are ascending, not touching, and within 1..records.
    bool wellFormed() const;
    bool operator==(const SourceTake&) const = default;
};

// Where a step's walk of its source starts: at its top as the merges do
// (passing over a hidden first record), or on record 1 whatever its mark, as
// the copy does.
enum class WalkStart { Top, RecordOne };

// The records of `source` that a walk from `start` by the table layer's skip
// reaches. Leaves the source at its end.
table::Result<SourceTake> takeOf(table::Table& source, WalkStart start = WalkStart::Top);

}  // namespace create
