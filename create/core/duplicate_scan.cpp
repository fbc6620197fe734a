/*
 * Finds records that share a document number prefix and a country prefix with a scanned record.
 * make reads F11 and F19 of every record once and chains the records by trimmed number. Each scan
 * then collects candidates from those chains, filters them by country and by the index's signature
 * test, and either lists them in CDOUBLE or, in removal mode, marks equal ones "DEL" in SSEEK.
 * deleteMarkedDuplicates is run afterwards to turn those marks into deleted pairs. The table
 * position moves during every step, so callers cannot rely on it afterwards.
 */
#include "create/core/duplicate_scan.h"

#include <algorithm>
#include <array>
#include <utility>

#include "create/core/pair_pack.h"
#include "create/core/scan_support.h"
#include "platform/table/hiding.h"

namespace create {
namespace {

// The compared set: every content field but F11, F19, D, TYPE_DRAW and DRAW.
constexpr std::array<std::string_view, 25> kCompared = {
    "F01",  "F13",   "F40",  "F21",   "F30",   "F51",   "F52",  "F22",  "F71",
    "F72",  "F51_1", "F54",  "F57",   "F98",   "F99",   "EN54", "EN57", "DE54",
    "DE57", "FR54",  "FR57", "LANG4", "L4_54", "L4_57", "SSEEK"};
// Written into SSEEK by the removal scan and looked for as a prefix by deleteMarkedDuplicates.
constexpr std::string_view kMark = "DEL";

table::Result<int> fieldOf(const table::Table& t, std::string_view name) {
    const int index = t.fieldIndex(name);
    if (index < 0)
        return table::Status::error(table::StatusCode::InvalidArgument,
                                    t.path() + ": no field " + std::string(name));
    return index;
}

// Example: 42 at width 10 becomes eight blanks followed by "42"; a longer number is not cut.
std::string rightAligned(std::uint32_t n, std::size_t width) {
    std::string digits = std::to_string(n);
    if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
    return digits;
}

}  // namespace

// Example: a country "SG" is prefix-equal to "S" and to "", but not to "SGX".
bool prefixEqual(std::string_view a, std::string_view b) {
    return b.empty() || a.starts_with(b);
}

// A negative `loaded` means the index could not be read.
bool numberIndexFits(int loaded, const hsx::Snapshot& index, const table::Table& documents) {
    return loaded >= 0 && index.count() == documents.recordCount();
}

table::Result<DuplicateScan> DuplicateScan::make(table::Table& documents,
                                                 const hsx::Snapshot& index, int NPARFORDEL,
                                                 std::string& CNUMBER) {
    DuplicateScan scan(documents, index, NPARFORDEL, CNUMBER);
    const auto f11 = fieldOf(documents, "F11");
    const auto f19 = fieldOf(documents, "F19");
    // When both fields are missing, the F11 error is reported.
    if (!f11 || !f19) return f11 ? f19.status() : f11.status();
    if (NPARFORDEL == kDuplicateRemoval) {
        std::vector<int> fields;
        for (std::string_view name : kCompared) {
            const auto f = fieldOf(documents, name);
            if (!f) return f.status();
            fields.push_back(*f);
        }
        // Sorting lets adjacent indices merge into runs. Example: fields 3, 4, 5 and 9 become
        // (3,5) and (9,9), two reads instead of four.
        std::sort(fields.begin(), fields.end());
        for (const int f : fields) {
            if (!scan.compared_.empty() && scan.compared_.back().second + 1 == f)
                scan.compared_.back().second = f;
            else
                scan.compared_.emplace_back(f, f);
        }
        const auto sseek = fieldOf(documents, "SSEEK");
        const auto typeDraw = fieldOf(documents, "TYPE_DRAW");
        if (!sseek || !typeDraw) return sseek ? typeDraw.status() : sseek.status();
        scan.sseek_ = *sseek;
        scan.typeDraw_ = *typeDraw;
    }
    const std::uint32_t count = documents.recordCount();
    scan.numbers_.resize(count);
    scan.countries_.resize(count);
    std::string value;
    for (std::uint32_t n = 1; n <= count; ++n) {
        documents.goTo(n);
        if (const table::Status s = documents.readRaw(*f11, value); !s) return s;
        scan.numbers_[n - 1] = trimBlanks(value);
        if (const table::Status s = documents.readRaw(*f19, value); !s) return s;
        scan.countries_[n - 1] = trimBlanks(value);
    }
    // Chained from the last record down, so that every chain ascends.
    scan.next_.assign(count, 0);
    scan.firstOf_.reserve(count);
    // Worked example: records 2, 5 and 7 with number "A" visited from 7 down give firstOf_["A"] =
    // 2, next_[1] = 5, next_[4] = 7 and next_[6] = 0.
    for (std::uint32_t n = count; n >= 1; --n) {
        const std::string& number = scan.numbers_[n - 1];
        auto [it, added] = scan.firstOf_.try_emplace(number, n);
        if (!added) scan.next_[n - 1] = std::exchange(it->second, n);
        // lengths_ lets VFGNUMBER2 skip prefix lengths that no number has.
        if (scan.lengths_.size() <= number.size()) scan.lengths_.resize(number.size() + 1);
        scan.lengths_[number.size()] = true;
    }
    return scan;
}

// NRECNO must lie in 1..count, as it indexes numbers_ directly. Resetting keptRead_ makes
// sameContent read the new record's fields.
table::Status DuplicateScan::scan(std::uint32_t NRECNO) {
    NRECNO_ = NRECNO;
    CNUMDOC_ = numbers_[NRECNO - 1];
    CCOUNTRY_ = countries_[NRECNO - 1];
    // Clearing this makes sameContent read the new record's fields before its first comparison.
    keptRead_ = false;
    return VFGNUMBER2();
}

table::Status DuplicateScan::VFGNUMBER2() {
    // Records whose number CNUMDOC is prefix-equal to: those with a number
    // that begins CNUMDOC, the empty one included.
    candidates_.clear();
    int lists = 0;
    const std::string_view number = CNUMDOC_;
    // Example: for CNUMDOC "12A" the lookups are "", "1", "12" and "12A", each made only if some
    // number has that length.
    for (std::size_t length = 0; length <= number.size() && length < lengths_.size(); ++length) {
        if (!lengths_[length]) continue;
        const auto it = firstOf_.find(number.substr(0, length));
        if (it == firstOf_.end()) continue;
        for (std::uint32_t m = it->second; m != 0; m = next_[m - 1]) candidates_.push_back(m);
        ++lists;
    }
    // Each chain ascends already, so a sort is needed only when more than one chain was appended.
    if (lists > 1) std::sort(candidates_.begin(), candidates_.end());
    // The scanned record's own chain always contributes it, so one candidate means there is
    // nothing else to check.
    if (candidates_.size() <= 1) return table::Status::ok();  // only the scanned record
    const hsx::Query query = index_.query(CNUMDOC_);
    const bool hidden = table::deletedHidden();
    for (const std::uint32_t m : candidates_) {
        // A candidate with an empty country passes for any CCOUNTRY.
        if (m == NRECNO_ || !prefixEqual(CCOUNTRY_, countries_[m - 1]) ||
            !index_.candidate(m, query, hidden))
            continue;
        if (mode_ == kDuplicateSearch) {
            CDOUBLE_ += "\r\n" + CNUMDOC_ + rightAligned(m, 10);
            continue;
        }
        // CNUMBER becomes CNUMDOC after a mark, so at most one record is marked per scan. Later
        // scans whose number CNUMBER begins with are skipped too, and an empty CNUMDOC never
        // marks.
        if (prefixEqual(CNUMBER_, CNUMDOC_)) continue;
        const auto same = sameContent(m);
        if (!same) return same.status();
        if (!*same) continue;
        // Reposition to m so that the write lands on the candidate record.
        documents_.goTo(m);
        if (const table::Status s = documents_.writeString(sseek_, kMark); !s) return s;
        ++marked_;
        CNUMBER_ = CNUMDOC_;
    }
    return table::Status::ok();
}

// The 25 compared fields as stored, and no picture in m that the scanned
// record lacks (the removal would lose it).
table::Result<bool> DuplicateScan::sameContent(std::uint32_t m) {
    // The scanned record is read once per scan and reused for every candidate.
    if (!keptRead_) {
        documents_.goTo(NRECNO_);
        kept_.resize(compared_.size());
        for (std::size_t i = 0; i < compared_.size(); ++i) {
            const auto [first, last] = compared_[i];
            if (const table::Status s = documents_.readFields(first, last, kept_[i]); !s) return s;
        }
        if (const table::Status s = documents_.readRaw(typeDraw_, keptDraw_); !s) return s;
        keptRead_ = true;
    }
    documents_.goTo(m);
    // Runs are compared as stored bytes, and the first differing run ends the test.
    for (std::size_t i = 0; i < compared_.size(); ++i) {
        const auto [first, last] = compared_[i];
        if (const table::Status s = documents_.readFields(first, last, value_); !s) return s;
        if (value_ != kept_[i]) return false;
    }
    if (const table::Status s = documents_.readRaw(typeDraw_, value_); !s) return s;
    // Example: if m has a TYPE_DRAW and the scanned record's is blank, m is kept because its
    // picture would be lost.
    return trimBlanks(value_).empty() || !trimBlanks(keptDraw_).empty();
}

table::Result<bool> deleteMarkedDuplicates(table::Table& documents, table::Table& upper) {
    const auto sseek = fieldOf(documents, "SSEEK");
    if (!sseek) return sseek.status();
    bool any = false;
    std::string value;
    for (std::uint32_t n = 1; n <= documents.recordCount(); ++n) {
        documents.goTo(n);
        if (const table::Status s = documents.readRaw(*sseek, value); !s) return s;
        // A prefix test, so padding after "DEL" in SSEEK does not matter.
        if (!value.starts_with(kMark)) continue;
        any = true;
        if (const table::Status s = markPairDeleted(documents, upper, n); !s) return s;
    }
    return any;
}

}  // namespace create
