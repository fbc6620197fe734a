/*
 * Builds the stop-box texts for the document table and its upper-case twin when their record
 * counts do not agree. One check is for a plain pair. The other is for the step between the two
 * merges, where the twins still to come from the source upper table are counted in.
 */
#include "create/core/document_pair.h"

#include <cstdint>

#include "platform/text/codepage.h"

namespace create {

std::string tableFileName(const table::Table& t) {
    const std::string& path = t.path();
    // Only '/' separates the folder; a path without one is returned whole.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> pairMismatch(const table::Table& documents, const table::Table& upper) {
    // Equal counts need no text; the file names are only looked up for a mismatch.
    if (documents.recordCount() == upper.recordCount()) return std::nullopt;
    const std::string a = tableFileName(documents), b = tableFileName(upper);
    // The text is built in UTF-8 and converted to code page 1251 for the box.
    return text::utf8ToCp1251("Число записей в " + a + " и " + b + " различается.\r\nЗаписей в " +
                              a + ": " + std::to_string(documents.recordCount()) + ", в " + b +
                              ": " + std::to_string(upper.recordCount()) + ".");
}

std::optional<std::string> mergeMismatch(const table::Table& documents, const table::Table& upper,
                                         const table::Table& sourceUpper, std::uint32_t twins) {
    // The sum is widened to 64 bits so that a 32-bit count plus `twins` cannot wrap. Example:
    // upper 3 and twins 2 expect 5 documents.
    const std::uint64_t expected = std::uint64_t(upper.recordCount()) + twins;
    if (documents.recordCount() == expected) return std::nullopt;
    const std::string a = tableFileName(documents), b = tableFileName(upper),
                      c = tableFileName(sourceUpper);
    return text::utf8ToCp1251("Число записей в " + a + " не равно сумме записей " + b +
                              " и записей, что берутся из " + c + ".\r\nЗаписей в " + a + ": " +
                              std::to_string(documents.recordCount()) + ", в " + b + ": " +
                              std::to_string(upper.recordCount()) + ", берется из " + c + ": " +
                              std::to_string(twins) + ".");
}

}  // namespace create
