// Garbled accented Latin letters in applicant and inventor names: a letter
// whose UTF-8 bytes were taken as code page 1251 characters ("Г„" for Ä), and
// its repair into an HTML numeric character reference ("&#196;").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace create {

// One accented letter of the diacritic table.
struct DiacriticRow {
    int row;  // 1..70, the table order
    char32_t letter;
    std::string staging;     // the letter's UTF-8 bytes, each taken as a 1251 character
    std::string collection;  // the staging sequence converted to UTF-8 once more
    std::string reference;   // "&#" code point ";"
    // The staging sequence is ordinary Russian spelling too ("ГЁ", "Её",
    // "Гё": rows 20, 33, 52); it counts only in mostly non-Cyrillic names.
    bool russianSpelling;
};

// The 70 rows, computed from their code points at first use.
const std::vector<DiacriticRow>& diacriticTable();

// Share of the 66 Russian letters of code page 1251 in the text without
// leading and trailing blanks, in percent (0 for a text of blanks).
double RUS_PERCENT(std::string_view cp1251);

// Which sequences of a row a field holds: the staging form (code page 1251
// texts of sp1.dbf) or the collection form (UTF-8 names of base.db1).
enum class NameForm { Staging, Collection };

const std::string& sequenceOf(const DiacriticRow& row, NameForm form);

// The field's text in code page 1251, of which the Cyrillic share is taken.
std::string shareText(std::string_view value, NameForm form);

// The rows whose sequence occurs in `value`, in table order. With
// `shareRule`, a Russian-spelling row counts only when the Cyrillic share of
// the value is below 50.
std::vector<const DiacriticRow*> garbledRows(std::string_view value, NameForm form, bool shareRule);

// `value` (trailing blanks ignored) with every garbled letter replaced by its
// reference, Russian-spelling rows only below 50 % Cyrillic share. A text
// grown beyond `width` bytes is cut on a whole character (UTF-8 in the
// collection form) and never inside a reference.
std::string repairedName(std::string_view value, NameForm form, std::size_t width);

}  // namespace create
