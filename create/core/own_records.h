// Telling the records a killed step appended past its mark's count from any
// other: record k past the count is the step's own only when it is what the
// step makes of the k-th record it takes of its source (source_take.h),
// field by field and memo texts by their content, the deletion mark aside.
// A roll-back cuts nothing that is not shown to be its step's own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "create/core/source_take.h"
#include "platform/table/table.h"

namespace create {

// Whether the target's current record is what the step makes of the source's
// current record.
using MadeFrom =
    std::function<table::Result<bool>(const table::Table& source, const table::Table& target)>;

struct Stranger {
    std::uint32_t record = 0;        // of the target: the first not the step's own
    std::uint32_t sourceRecord = 0;  // the source's record it should be made of; 0: none is left
};

// The first record of `target` after `count` that is not the step's own, or
// nothing when each is. Moves both tables.
table::Result<std::optional<Stranger>> firstStranger(table::Table& target, std::uint32_t count,
                                                     table::Table& source, const SourceTake& take,
                                                     const MadeFrom& madeFrom);

}  // namespace create
