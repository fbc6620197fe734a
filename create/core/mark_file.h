// The bytes of a builder step's mark (collection_marks.h). One item a line,
// each line ending in "\n":
//
//   the stage word
//   the record count of base.db1, then that of base.db2, in decimal digits
//   "source N"   the records of the step's source table           (optional)
//   "passed R…"  the source's records the step passes over, ascending, each
//                a number or a run "A-B", one blank before each; "passed"
//                alone when none                                      (optional)
//   "crc H"      the CRC-32 of every byte before this line, eight lower-case
//                hexadecimal digits
//
// A mark of an earlier build holds the first three lines alone, without a
// check of its bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "create/core/source_take.h"

namespace create {

struct MarkFile {
    std::string stage;
    std::uint32_t documents = 0, upper = 0;
    std::optional<std::uint32_t> source{};
    std::optional<std::vector<PassedRun>> passed{};
    bool checked = true;  // false: the earlier form
};

// The mark's bytes, in the checked form.
std::string encodeMark(const MarkFile& mark);

// The mark the bytes hold; nothing when they are of neither form, or their
// check does not match them.
std::optional<MarkFile> decodeMark(std::string_view bytes);

// CRC-32 (the polynomial of zip and PNG).
std::uint32_t crc32(std::string_view bytes);

}  // namespace create
