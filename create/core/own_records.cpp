/*
 * Walks the target's records past the count beside the source records that take yields, asking
 * madeFrom about each, and stops at the first that is not the step's own.
 */
#include "create/core/own_records.h"

namespace create {

table::Result<std::optional<Stranger>> firstStranger(table::Table& target, std::uint32_t count,
                                                     table::Table& source, const SourceTake& take,
                                                     const MadeFrom& madeFrom) {
    std::uint32_t from = 0;
    for (std::uint32_t n = count + 1; n <= target.recordCount(); ++n) {
        from = take.next(from);
        // A target record with no source record left is a stranger with sourceRecord 0. For
        // example, with count 10, 12 records and take ending after one, record 12 is returned.
        if (from == 0 || from > source.recordCount()) return std::optional(Stranger{n, 0});
        source.goTo(from);
        target.goTo(n);
        const auto same = madeFrom(source, target);
        if (!same) return same.status();
        if (!*same) return std::optional(Stranger{n, from});
    }
    return std::optional<Stranger>();
}

}  // namespace create
