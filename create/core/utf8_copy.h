// Copying one staging record into the collection: the document record with
// its title, abstract and (optionally) applicant and inventor texts in UTF-8,
// and its upper-case twin in code page 1251.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/table.h"

namespace create {

// A code page 1251 value as UTF-8 cut to at most `width` bytes on a whole
// character (trailing blanks do not count: the field pads them back).
std::string utf8FieldValue(std::string_view cp1251, std::size_t width);

// Field positions of the three tables, worked out once; then copy() per
// record.
class DocumentCopier {
  public:
    // The tables' structures must hold the DocumentRecord (staging, document)
    // and UpperCaseRecord fields; convertNames says whether F71 and F72 go to
    // UTF-8 too (F54 and F57 always do).
    static table::Result<DocumentCopier> make(const table::Table& staging,
                                              const table::Table& documents,
                                              const table::Table& upper, bool convertNames);

    // Appends one record to each target, filled from the current staging
    // record, so that a process killed at any point leaves both or neither:
    // each record goes whole into its file, then the document table's count,
    // then its twin's (a kill between the two counts leaves the document
    // table one record ahead, which the copy's mark lets the next copy take
    // back). On a failure neither record is kept.
    table::Status copy(const table::Table& staging, table::Table& documents, table::Table& upper);

    // Makes both records of the current staging record, as copy() does, and
    // tells whether the current record of `documents`, or of `upper`, is the
    // one copy() appends.
    table::Status read(const table::Table& staging);
    table::Result<bool> documentHeld(const table::Table& documents) const;
    table::Result<bool> upperHeld(const table::Table& upper) const;

  private:
    enum class Treatment { Unchanged, Trimmed, Utf8, Upper };
    struct Move {
        std::size_t from = 0;  // the staging field's offset in its record
        std::size_t fromWidth = 0;
        std::size_t offset = 0;  // in the target record
        std::size_t width = 0;   // of the target field
        Treatment treatment = Treatment::Unchanged;
    };
    void fill(const std::vector<Move>& moves, std::string& record) const;

    std::vector<Move> documentMoves_, upperMoves_;
    std::string documentBlank_, upperBlank_;
    std::string documentRecord_, upperRecord_, staged_;
};

}  // namespace create
