#include "create/core/source_take.h"

#include <algorithm>

namespace create {

std::uint32_t SourceTake::taken() const {
    std::uint32_t n = records;
    for (const PassedRun& r : passed) n -= r.last - r.first + 1;
    return n;
}

std::uint32_t SourceTake::next(std::uint32_t after) const {
    if (after >= records) return 0;
    std::uint32_t n = after + 1;
    // The first run that ends at or after n; n is taken unless that run holds it.
    const auto run =
        std::lower_bound(passed.begin(), passed.end(), n,
                         [](const PassedRun& r, std::uint32_t v) { return r.last < v; });
    if (run != passed.end() && run->first <= n) n = run->last + 1;
    return n <= records ? n : 0;
}

bool SourceTake::wellFormed() const {
    const PassedRun* before = nullptr;
    for (const PassedRun& r : passed) {
        if (r.first == 0 || r.first > r.last || r.last > records) return false;
        // Runs that overlap or touch would be one run.
        if (before && r.first <= before->last + 1) return false;
        before = &r;
    }
    return true;
}

table::Result<SourceTake> takeOf(table::Table& source, WalkStart start) {
    SourceTake take{source.recordCount(), {}};
    std::uint32_t last = 0;  // the last record reached
    table::Status s = table::Status::ok();
    if (start == WalkStart::Top)
        s = source.goTop();
    else
        source.goTo(1);
    for (; s && !source.eof(); s = source.skip(1)) {
        const std::uint32_t n = source.recNo();
        if (n > last + 1) take.passed.push_back({last + 1, n - 1});
        last = n;
    }
    if (!s) return s;
    if (last < take.records) take.passed.push_back({last + 1, take.records});
    return take;
}

}  // namespace create
