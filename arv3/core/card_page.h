// The card page of one document made from the card template's bytes: the
// lines of empty optional fields removed, every placeholder ("<% " name " %>")
// filled with its field's value and the searched texts highlighted. Pure text
// work; card.h reads the record and writes the files.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "arv3/core/search_criteria.h"

namespace arv3 {

// Values of the document record by field name, as stored: fixed width with
// the trailing blanks. F71, F72, F54 and F57 hold UTF-8, every other field
// code page 1251. A field missing from the map reads as empty.
using CardRecord = std::map<std::string, std::string, std::less<>>;

// The fields of the document record that a card reads.
std::span<const std::string_view> cardFields();

// Replaces the first occurrence of the placeholder SH__P1 in the page text
// GBK___FILE by ZNACH__P2; changes nothing when the page does not hold it.
void VAL__VAL(std::string& GBK___FILE, std::string_view SH__P1, std::string_view ZNACH__P2);

// Removes the lines of the empty optional fields (only blanks), in the order
// F52, F99, F54, F57, EN54, EN57, DE54, DE57, FR54, FR57, L4_54, L4_57,
// TYPE_DRAW: the line of the first occurrence of the field's placeholder goes
// with its line break, unless it holds another "<% Item_" placeholder. The
// line break before it stays in its place: a removed first line leaves an
// empty line, and a removed last line without a line break takes the break
// before it along, so that the page ends with the line above.
void removeEmptyFieldLines(std::string& page, const CardRecord& record);

// Fills the placeholders in five passes, each over the fills in their fixed
// order ("<% Item_F40 %>" twice and "<% Item_F99 %>" three times a pass),
// each fill taking the first occurrence still in the page. Values go in
// without HTML escaping; "<% Item_ImageBS %>" becomes "draw_1." + CEXTPIC;
// "<% Item_AnalogText %>" stays. Highlights: the whole F19, F11, F13 and
// F51_1 when their search text is set; the first occurrence of CS_MPK in
// F51; every occurrence of its search text in F71, F72, F54, F57 (taken from
// UTF-8 to code page 1251 and back), EN54 and EN57.
void fillCardPlaceholders(std::string& page, const CardRecord& record,
                          const SearchCriteria& criteria, std::string_view CEXTPIC);

// The card page: removeEmptyFieldLines, then fillCardPlaceholders.
std::string makeCardPage(std::string templateText, const CardRecord& record,
                         const SearchCriteria& criteria, std::string_view CEXTPIC);

}  // namespace arv3
