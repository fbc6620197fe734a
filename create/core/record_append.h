// Appending the current record of one table to another of its kind, as the
// merges and the issue subset do: the listed fields (or all of them) copied by
// name, every other field blank, no deletion mark, and memo values copied into
// the target's memo file.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/table/table.h"

namespace create {

// Whether the current record of `target` is `record` (its bytes as
// appendRecord takes them), the deletion mark aside, with `memos` (field,
// text) in its memo fields and every other memo empty: memos are compared by
// their texts, not by where they lie. False at end of file.
table::Result<bool> holdsRecord(const table::Table& target, std::string_view record,
                                std::span<const std::pair<int, std::string>> memos);

// The fields the merges copy: base2.db1 into base.db1 (SSEEK stays blank), and
// base2.db2 into base.db2.
extern const std::span<const std::string_view> kMergedDocumentFields;
extern const std::span<const std::string_view> kMergedUpperCaseFields;

class RecordAppender {
  public:
    // Every listed field must exist in both tables with the same type
    // (InvalidArgument otherwise); the target's other fields stay blank.
    static table::Result<RecordAppender> make(const table::Table& source,
                                              const table::Table& target,
                                              std::span<const std::string_view> fields);
    // Every field of the target, each found by name in the source with the same
    // type and width (InvalidArgument otherwise).
    static table::Result<RecordAppender> makeWhole(const table::Table& source,
                                                   const table::Table& target);

    // Appends the source's current record to the target and makes it current
    // there. The record goes in one write and its count only after its memos,
    // so that a process killed midway leaves the target without it.
    table::Status append(const table::Table& source, table::Table& target);

    // The two halves of append(), for a record appended more than once or
    // beside another whose count is to be written with it: read() takes the
    // source's current record, appendRead() appends it (CountWrite::Later
    // leaves the count to the caller).
    table::Status read(const table::Table& source);
    table::Status appendRead(table::Table& target, table::CountWrite count) const;
    // Whether the target's current record is what appendRead() would append.
    table::Result<bool> holdsRead(const table::Table& target) const;

  private:
    struct Field {
        int from = -1;
        int to = -1;
        std::size_t offset = 0;  // in the target's record, mark byte included
        std::size_t width = 0;
        bool memo = false;
    };
    std::vector<Field> fields_;
    std::string blank_, record_, value_;
    std::vector<std::pair<int, std::string>> memos_;  // target field, value
};

}  // namespace create
