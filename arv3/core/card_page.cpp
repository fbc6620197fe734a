/*
 * Turns the card template's text into one document's page in two steps that makeCardPage runs in
 * order. First, removeEmptyFieldLines drops the lines of blank optional fields listed in
 * kRemovable. Then fillCardPlaceholders works out one value per kFills entry and puts it in place
 * of the first occurrence of that entry's placeholder still in the page. The Mark and search
 * member of each entry decide how fillInCodePage highlights the value, and fillValue turns the
 * result into UTF-8. All values are worked out before any substitution, and the whole kFills sweep
 * repeats kPasses times.
 */
#include "arv3/core/card_page.h"

#include <array>
#include <vector>

#include "arv3/core/card_files.h"
#include "arv3/core/card_highlight.h"
#include "platform/text/codepage.h"

namespace arv3 {

namespace {

// Only CR LF ends a line; a bare line feed stays part of the line around it, so in "a\n<% Item_F52
// %>\r\nb" the "a\n" goes along with the placeholder's line.
constexpr std::string_view kLineBreak = "\r\n";
// A line that also holds text starting with this prefix is kept; "<% Lang_4 %>" lacks it and goes
// with its line.
constexpr std::string_view kItemPrefix = "<% Item_";
// A pass fills at most one occurrence per kFills entry, so a placeholder listed k times in kFills
// gets up to 5k occurrences filled: 5 for F19, 10 for F40, 15 for F99.
constexpr int kPasses = 5;

constexpr std::string_view kFields[] = {
    "F01",   "F19",  "F11",  "F13",  "F40",   "F21",   "F22",   "F99",  "F30",
    "F51_1", "F51",  "F52",  "F71",  "F72",   "F54",   "F57",   "EN54", "EN57",
    "DE54",  "DE57", "FR54", "FR57", "L4_54", "L4_57", "LANG4", "F98",  "TYPE_DRAW",
};

// Links a field whose blank value removes a line to the placeholder that marks that line; the two
// names can differ, as EN54 and "<% Item_F54en %>" do.
struct Removable {
    std::string_view field;
    std::string_view placeholder;
};

constexpr Removable kRemovable[] = {
    {"F52", "<% Item_F52 %>"},           {"F99", "<% Item_F99 %>"},
    {"F54", "<% Item_F54 %>"},           {"F57", "<% Item_F57 %>"},
    {"EN54", "<% Item_F54en %>"},        {"EN57", "<% Item_F57en %>"},
    {"DE54", "<% Item_F54de %>"},        {"DE57", "<% Item_F57de %>"},
    {"FR54", "<% Item_F54fr %>"},        {"FR57", "<% Item_F57fr %>"},
    {"L4_54", "<% Item_F54l4 %>"},       {"L4_57", "<% Item_F57l4 %>"},
    {"TYPE_DRAW", "<% Item_ImageBS %>"},
};

// Chooses, per fill, how fillInCodePage marks the search text in the value.
enum class Mark {
    None,
    Whole,     // the whole value when the search text is set
    First,     // the first occurrence, case-sensitive
    Every,     // every occurrence (SVALVAL)
    EveryUtf8  // every occurrence, the value being UTF-8
};

struct Fill {
    std::string_view placeholder;
    std::string_view field;  // empty: the picture file's name
    Mark mark = Mark::None;
    // Pointer to the SearchCriteria member that holds the search text; null when the fill has no
    // search.
    std::string SearchCriteria::*search = nullptr;
};

// One pass, in its order.
const Fill kFills[] = {
    {"<% Item_F01 %>", "F01"},
    {"<% Item_F19 %>", "F19", Mark::Whole, &SearchCriteria::CCOUNTRY},
    {"<% Item_F11 %>", "F11", Mark::Whole, &SearchCriteria::CNUMDOC},
    {"<% Item_F13 %>", "F13", Mark::Whole, &SearchCriteria::CF13},
    {"<% Item_F40 %>", "F40"},
    {"<% Item_F21 %>", "F21"},
    {"<% Item_F22 %>", "F22"},
    {"<% Item_F99 %>", "F99"},
    {"<% Item_F30 %>", "F30"},
    {"<% Item_F40 %>", "F40"},
    {"<% Item_F51_1 %>", "F51_1", Mark::Whole, &SearchCriteria::CS_MPK},
    {"<% Item_F51 %>", "F51", Mark::First, &SearchCriteria::CS_MPK},
    {"<% Item_F52 %>", "F52"},
    {"<% Item_F71 %>", "F71", Mark::EveryUtf8, &SearchCriteria::CZAYAV},
    {"<% Item_F72 %>", "F72", Mark::EveryUtf8, &SearchCriteria::CF72},
    {"<% Item_F54 %>", "F54", Mark::EveryUtf8, &SearchCriteria::CF54},
    {"<% Item_F57 %>", "F57", Mark::EveryUtf8, &SearchCriteria::CF57},
    {"<% Item_F54en %>", "EN54", Mark::Every, &SearchCriteria::CF54EN},
    {"<% Item_F57en %>", "EN57", Mark::Every, &SearchCriteria::CF57EN},
    {"<% Item_F54de %>", "DE54"},
    {"<% Item_F57de %>", "DE57"},
    {"<% Item_F54fr %>", "FR54"},
    {"<% Item_F57fr %>", "FR57"},
    {"<% Item_F54l4 %>", "L4_54"},
    {"<% Item_F57l4 %>", "L4_57"},
    {"<% Lang_4 %>", "LANG4"},
    {"<% Item_F98 %>", "F98"},
    {"<% Item_F99 %>", "F99"},
    {"<% Item_F99 %>", "F99"},
    {"<% Item_ImageBS %>", ""},
};

// Returns a view into the record's own string, so it stays valid only while the record lives; a
// missing field gives an empty view.
std::string_view valueOf(const CardRecord& record, std::string_view field) {
    const auto it = record.find(field);
    return it == record.end() ? std::string_view() : std::string_view(it->second);
}

// True for the empty value and for a value of spaces only; any other character, even a tab, makes
// it non-blank.
bool blank(std::string_view value) {
    return value.find_first_not_of(' ') == std::string_view::npos;
}

// Declared ahead because fillValue, defined first, calls it.
std::string fillInCodePage(const Fill& fill, const CardRecord& record,
                           const SearchCriteria& criteria, std::string_view CEXTPIC);

// The page is declared UTF-8: the values kept in code page 1251 are written in
// UTF-8 too, so that Cyrillic in them shows as it should.
std::string fillValue(const Fill& fill, const CardRecord& record, const SearchCriteria& criteria,
                      std::string_view CEXTPIC) {
    // fillInCodePage already returns UTF-8 for EveryUtf8 fills, so converting again would encode
    // those bytes twice. Every other result goes through cp1251ToUtf8, the picture name and
    // unmarked values included.
    if (fill.mark == Mark::EveryUtf8) return fillInCodePage(fill, record, criteria, CEXTPIC);
    return text::cp1251ToUtf8(fillInCodePage(fill, record, criteria, CEXTPIC));
}

std::string fillInCodePage(const Fill& fill, const CardRecord& record,
                           const SearchCriteria& criteria, std::string_view CEXTPIC) {
    // An empty field names the picture file: CEXTPIC "png" gives "draw_1.png".
    if (fill.field.empty()) return cardPictureName(CEXTPIC);
    const std::string_view value = valueOf(record, fill.field);
    const std::string_view search =
        fill.search ? std::string_view(criteria.*fill.search) : std::string_view();
    switch (fill.mark) {
        case Mark::None:
            return std::string(value);
        case Mark::Whole:
            // Only whether the search text is set matters: F19 "RU" with search "X" is still
            // highlighted whole, trailing blanks included.
            return search.empty() ? std::string(value) : highlighted(value);
        case Mark::First:
            return highlightFirst(value, search);
        case Mark::Every:
            return SVALVAL(value, search);
        case Mark::EveryUtf8:
            // The search text is held in code page 1251, so the UTF-8 value is taken to 1251 for
            // the match, and the marked result is taken back to UTF-8.
            return text::cp1251ToUtf8(SVALVAL(text::utf8ToCp1251(value), search));
    }
    // Reached only by a Mark value outside the enumerators; the value goes in unmarked.
    return std::string(value);
}

// Removes the line of the first occurrence of `placeholder` (see the header).
void removeLineOf(std::string& page, std::string_view placeholder) {
    // Worked example: in "a\r\n(52) <% Item_F52 %>\r\nb" the placeholder starts at 8, before is 1,
    // begin is 3 and end is 22. Erasing [1, 22) leaves "a\r\nb".
    const std::size_t at = page.find(placeholder);
    // An absent placeholder leaves the page unchanged.
    if (at == std::string::npos) return;
    const std::size_t before = page.rfind(kLineBreak, at);
    // With no break before it, the line starts the page.
    const std::size_t begin = before == std::string::npos ? 0 : before + kLineBreak.size();
    std::size_t end = page.find(kLineBreak, at + placeholder.size());
    // With no break after it, the line runs to the end of the page.
    if (end == std::string::npos) end = page.size();

    const std::string_view line(page);
    const std::string_view left = line.substr(begin, at - begin);
    const std::size_t after = at + placeholder.size();
    const std::string_view right = line.substr(after, end - after);
    // Only the text on the same line, left and right of the placeholder, is checked for another
    // placeholder.
    if (left.find(kItemPrefix) != std::string_view::npos ||
        right.find(kItemPrefix) != std::string_view::npos)
        return;
    // Cutting from the break before the line to the break that ends it keeps
    // exactly one break in place.
    const std::size_t cut = before == std::string::npos ? 0 : before;
    page.erase(cut, end - cut);
}

}  // namespace

// The span views the static kFields array, so it stays valid for the whole run.
std::span<const std::string_view> cardFields() {
    return kFields;
}

void VAL__VAL(std::string& GBK___FILE, std::string_view SH__P1, std::string_view ZNACH__P2) {
    // An empty placeholder would be found at offset 0 and the value inserted there, so it is
    // skipped.
    if (SH__P1.empty()) return;
    const std::size_t at = GBK___FILE.find(SH__P1);
    // This call does not search the inserted value again, but a later call can find a placeholder
    // inside it.
    if (at != std::string::npos) GBK___FILE.replace(at, SH__P1.size(), ZNACH__P2);
}

void removeEmptyFieldLines(std::string& page, const CardRecord& record) {
    // Each removal takes only the first occurrence, in kRemovable order, and only when the field
    // is blank or missing.
    for (const auto& r : kRemovable)
        if (blank(valueOf(record, r.field))) removeLineOf(page, r.placeholder);
}

void fillCardPlaceholders(std::string& page, const CardRecord& record,
                          const SearchCriteria& criteria, std::string_view CEXTPIC) {
    // Every value is worked out once, before the page changes, and the same values serve all five
    // passes.
    std::vector<std::string> values;
    values.reserve(std::size(kFills));
    for (const auto& fill : kFills) values.push_back(fillValue(fill, record, criteria, CEXTPIC));
    for (int pass = 0; pass < kPasses; ++pass)
        for (std::size_t i = 0; i < std::size(kFills); ++i)
            VAL__VAL(page, kFills[i].placeholder, values[i]);
}

// Removal comes first because filling replaces the placeholders by which removeLineOf finds the
// lines.
std::string makeCardPage(std::string templateText, const CardRecord& record,
                         const SearchCriteria& criteria, std::string_view CEXTPIC) {
    removeEmptyFieldLines(templateText, record);
    fillCardPlaceholders(templateText, record, criteria, CEXTPIC);
    return templateText;
}

}  // namespace arv3
