// Copying one staging record into the collection: the document record with
// its title, abstract and (optionally) applicant and inventor texts in UTF-8,
// and its upper-case twin in code page 1251.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/table.h"

namespace create {

// A code page 1251 value as UTF-8 cut to at most `width` bytes on a whole
// character (trailing blanks do not count: the field pads them back).
std::string utf8FieldValue(std::string_view cp1251, std::size_t width);

// Field positions of the three tables, found once; then copy() per record.
class DocumentCopier {
  public:
    // The tables' structures must hold the DocumentRecord (staging, document)
    // and UpperCaseRecord fields; convertNames says whether F71 and F72 go to
    // UTF-8 too (F54 and F57 always do).
    static table::Result<DocumentCopier> make(const table::Table& staging,
                                              const table::Table& documents,
                                              const table::Table& upper, bool convertNames);

    // Appends one record to each target and fills them from the current
    // staging record. Stops at the first failure of the table engine.
    table::Status copy(const table::Table& staging, table::Table& documents, table::Table& upper);

  private:
    struct Pair {
        int from = -1;
        int to = -1;
        std::size_t width = 0;
    };
    enum class Treatment { Unchanged, Trimmed, Utf8 };
    struct DocumentField {
        Pair pair;
        Treatment treatment = Treatment::Unchanged;
    };
    std::vector<DocumentField> documentFields_;
    std::vector<Pair> upperFields_;
    std::string raw_, converted_;
};

}  // namespace create
