// The duplicate scan over base.db1 with its number index i11.hsx: the records
// that carry the scanned record's number and country, listed for
// "double.txt" (search) or marked "DEL" in SSEEK when they equal it (removal).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hsx/snapshot.h"
#include "platform/table/table.h"

namespace create {

// NPARFORDEL: the mode of a duplicate window.
inline constexpr int kDuplicateSearch = 1;
inline constexpr int kDuplicateRemoval = 2;

// a is prefix-equal to b when b is empty, or a begins with b.
bool prefixEqual(std::string_view a, std::string_view b);

// Whether the number index fits the table: it could be read and holds one
// signature per record of `documents`.
bool numberIndexFits(int loaded, const hsx::Snapshot& index, const table::Table& documents);

class DuplicateScan {
  public:
    // Takes F11 and F19 of every record of `documents` (one pass) and the
    // index's signatures, which must fit the table (numberIndexFits). In
    // removal mode CNUMBER, the trimmed number of the record marked last, is
    // read and updated; the caller keeps it from one run to the next.
    static table::Result<DuplicateScan> make(table::Table& documents, const hsx::Snapshot& index,
                                             int NPARFORDEL, std::string& CNUMBER);

    // Goes to record NRECNO (1..count), takes CNUMDOC and CCOUNTRY (trimmed
    // F11 and F19), and runs VFGNUMBER2 over the records m, in ascending order,
    // that the index gives for CNUMDOC (signature test) and whose trimmed F11
    // and F19 CNUMDOC and CCOUNTRY are prefix-equal to, m other than NRECNO.
    // Search: appends CR LF, CNUMDOC and m right-aligned in 10 characters to
    // CDOUBLE. Removal: when CNUMBER is not prefix-equal to CNUMDOC, all 25
    // compared fields of m equal the scanned record's, and m holds no picture
    // that the scanned record lacks, writes "DEL" into m's SSEEK and sets
    // CNUMBER to CNUMDOC. Only the fields of such pairs are read.
    table::Status scan(std::uint32_t NRECNO);

    const std::string& CDOUBLE() const { return CDOUBLE_; }
    std::uint32_t marked() const { return marked_; }

  private:
    DuplicateScan(table::Table& documents, const hsx::Snapshot& index, int mode,
                  std::string& CNUMBER)
        : documents_(documents), index_(index), mode_(mode), CNUMBER_(CNUMBER) {}
    table::Status VFGNUMBER2();
    table::Result<bool> sameContent(std::uint32_t m);

    table::Table& documents_;
    const hsx::Snapshot& index_;
    int mode_;
    std::string& CNUMBER_;
    // The 25 content fields, as runs of adjacent fields (first, last) read in one go.
    std::vector<std::pair<int, int>> compared_;
    int sseek_ = -1, typeDraw_ = -1;
    std::vector<std::string> numbers_, countries_;  // trimmed, by record number - 1
    // The records of each number, ascending: the first, then next_[n - 1]
    // after record n (0 at the end). Keys view into numbers_.
    std::unordered_map<std::string_view, std::uint32_t> firstOf_;
    std::vector<std::uint32_t> next_;
    std::vector<bool> lengths_;  // lengths_[k]: some number is k bytes long

    std::uint32_t NRECNO_ = 0;
    std::string CNUMDOC_, CCOUNTRY_;
    std::vector<std::string> kept_;  // the scanned record's runs, when read
    std::string keptDraw_;           // and its TYPE_DRAW
    bool keptRead_ = false;
    std::string CDOUBLE_, value_;
    std::vector<std::uint32_t> candidates_;
    std::uint32_t marked_ = 0;
};

// Removal, after the scan: marks deleted every record whose SSEEK begins with
// "DEL", and its twin in `upper`; true when there was one.
table::Result<bool> deleteMarkedDuplicates(table::Table& documents, table::Table& upper);

}  // namespace create
