/*
 * Checks the card page functions case by case on small strings. The cases cover which lines
 * removeEmptyFieldLines drops, the single replacement of VAL__VAL, and how many occurrences the
 * five passes fill. They also cover the picture name, the untouched "<% Item_AnalogText %>", a
 * value that itself holds a placeholder, the highlight each field gets and the removal-then-fill
 * order of makeCardPage. Table-driven tests loop over their cases and tag each failure with the
 * case name or placeholder.
 */
#include "arv3/core/card_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arv3/core/card_highlight.h"

namespace arv3 {
namespace {

// One removal case: the page before, the record, and the page expected after.
struct RemovalCase {
    std::string name;
    std::string page;
    CardRecord record;
    std::string expected;
};

// An empty record: every field reads empty, so every removable line goes.
const CardRecord kNoField;

TEST(CardPage, LinesOfEmptyFieldsAreRemoved) {
    // In "a bare line feed is no break" the line starts at offset 0, so "a\n" goes too, and the
    // first-line rule leaves "\r\nb". In "only the first occurrence" the second F52 line stays.
    const std::vector<RemovalCase> cases = {
        {"middle line", "a\r\n(52) <% Item_F52 %>\r\nb", kNoField, "a\r\nb"},
        {"blanks are empty", "a\r\n<% Item_F52 %>\r\nb", {{"F52", "    "}}, "a\r\nb"},
        {"filled field stays",
         "a\r\n<% Item_F52 %>\r\nb",
         {{"F52", " x "}},
         "a\r\n<% Item_F52 %>\r\nb"},
        {"first line leaves an empty line", "<% Item_F99 %>\r\nb", kNoField, "\r\nb"},
        {"last line without break", "a\r\n<% Item_F99 %>", kNoField, "a"},
        {"only line", "<% Item_F99 %>", kNoField, ""},
        {"empty lines around", "\r\n<% Item_F54 %>\r\n\r\n", kNoField, "\r\n\r\n"},
        {"another Item_ keeps the line", "a\r\n<% Item_F52 %> <% Item_F22 %>\r\nb", kNoField,
         "a\r\n<% Item_F52 %> <% Item_F22 %>\r\nb"},
        {"another Item_ before it", "a\r\n<% Item_F01 %><% Item_F52 %>\r\nb", kNoField,
         "a\r\n<% Item_F01 %><% Item_F52 %>\r\nb"},
        {"Lang_4 goes with the line",
         "a\r\n(54<% Lang_4 %>) <% Item_F54l4 %>\r\nb",
         {{"L4_54", ""}},
         "a\r\nb"},
        {"only the first occurrence", "<% Item_F52 %>x\r\n<% Item_F52 %>y\r\n", kNoField,
         "\r\n<% Item_F52 %>y\r\n"},
        {"a bare line feed is no break", "a\n<% Item_F52 %>\r\nb", kNoField, "\r\nb"},
        {"picture line by TYPE_DRAW",
         "<hr>\r\n<img src=\"<% Item_ImageBS %>\">\r\nz",
         {{"TYPE_DRAW", "   "}},
         "<hr>\r\nz"},
        {"fields without removal", "<% Item_F19 %>\r\n<% Item_F71 %>\r\n<% Lang_4 %>", kNoField,
         "<% Item_F19 %>\r\n<% Item_F71 %>\r\n<% Lang_4 %>"},
        {"placeholder absent", "a\r\nb", kNoField, "a\r\nb"},
        {"every removable field",
         "0\r\n<% Item_F52 %>\r\n<% Item_F99 %>\r\n<% Item_F54 %>\r\n<% Item_F57 %>\r\n"
         "<% Item_F54en %>\r\n<% Item_F57en %>\r\n<% Item_F54de %>\r\n<% Item_F57de %>\r\n"
         "<% Item_F54fr %>\r\n<% Item_F57fr %>\r\n<% Item_F54l4 %>\r\n<% Item_F57l4 %>\r\n"
         "<% Item_ImageBS %>\r\n1",
         kNoField, "0\r\n1"},
    };
    for (const auto& c : cases) {
        std::string page = c.page;
        removeEmptyFieldLines(page, c.record);
        EXPECT_EQ(page, c.expected) << c.name;
    }
}

// The absent "<% B %>" leaves the page as it was, and an empty value just deletes the placeholder.
TEST(CardPage, VAL__VALReplacesTheFirstOccurrence) {
    std::string page = "<% A %> <% A %>";
    VAL__VAL(page, "<% A %>", "1");
    EXPECT_EQ(page, "1 <% A %>");
    VAL__VAL(page, "<% B %>", "2");
    EXPECT_EQ(page, "1 <% A %>");
    VAL__VAL(page, "<% A %>", "");
    EXPECT_EQ(page, "1 ");
}

// Concatenates n copies of part; an n of zero gives the empty string.
std::string repeated(const std::string& part, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += part;
    return out;
}

struct PassCase {
    std::string placeholder;
    std::string field;
    // How many of the 17 copies one call should fill.
    int filled;
};

TEST(CardPage, FivePassesFillUpToFiveOccurrences) {
    const std::vector<PassCase> cases = {
        {"<% Item_F19 %>", "F19", 5},     {"<% Item_F40 %>", "F40", 10},
        {"<% Item_F99 %>", "F99", 15},    {"<% Lang_4 %>", "LANG4", 5},
        {"<% Item_F01 %>", "F01", 5},     {"<% Item_F98 %>", "F98", 5},
        {"<% Item_F57l4 %>", "L4_57", 5},
    };
    for (const auto& c : cases) {
        // 17 copies exceed the 15 that F99's three entries can fill in five passes, so every case
        // leaves some copies unfilled.
        std::string page = repeated(c.placeholder, 17);
        // Only the case's field is set; the criteria and CEXTPIC are empty.
        fillCardPlaceholders(page, {{c.field, "v"}}, {}, "");
        EXPECT_EQ(page, repeated("v", c.filled) + repeated(c.placeholder, 17 - c.filled))
            << c.placeholder;
    }
}

TEST(CardPage, AnalogTextStaysAndPictureNameFromExtension) {
    std::string page = "<% Item_AnalogText %>|<% Item_ImageBS %>|<% Item_ImageBS %>";
    // TYPE_DRAW "gif" is ignored because the picture name comes from CEXTPIC; the two ImageBS
    // copies are filled in two passes.
    fillCardPlaceholders(page, {{"TYPE_DRAW", "gif"}}, {}, "png");
    EXPECT_EQ(page, "<% Item_AnalogText %>|draw_1.png|draw_1.png");
}

TEST(CardPage, ValueHoldingAPlaceholderIsFilledByLaterFills) {
    // A fill takes the first occurrence in the page as it stands.
    std::string page = "<% Item_F19 %> <% Item_F11 %>";
    // Trace: the F19 fill makes the page "<% Item_F11 %> <% Item_F11 %>", the F11 fill then takes
    // the inserted copy, and the second pass fills the template's own one.
    fillCardPlaceholders(page, {{"F19", "<% Item_F11 %>"}, {"F11", "N"}}, {}, "");
    EXPECT_EQ(page, "N N");
}

struct MarkCase {
    std::string name;
    std::string page;
    CardRecord record;
    SearchCriteria criteria;
    std::string expected;
};

// A SearchCriteria with only one member set, so every other fill sees an empty search.
SearchCriteria with(std::string SearchCriteria::*member, std::string text) {
    SearchCriteria criteria;
    criteria.*member = std::move(text);
    return criteria;
}

std::string hl(const std::string& text) {
    return highlighted(text);
}

TEST(CardPage, HighlightsByField) {
    using C = SearchCriteria;
    // Every-mode fills match without regard to case ("pump" marks "Pump" and "PUMP"), while F51
    // stays case-sensitive. "country unset" and "German untouched" get no highlight because no
    // search member is set for them. The F71 search text is given in code page 1251 bytes, the
    // same form the UTF-8 value is converted to.
    const std::vector<MarkCase> cases = {
        {"country whole", "<% Item_F19 %>", {{"F19", "RU"}}, with(&C::CCOUNTRY, "X"), hl("RU")},
        {"country unset", "<% Item_F19 %>", {{"F19", "RU"}}, with(&C::CNUMDOC, "1"), "RU"},
        {"number whole with blanks",
         "<% Item_F11 %>",
         {{"F11", "2001 "}},
         with(&C::CNUMDOC, "1"),
         hl("2001 ")},
        {"kind whole", "<% Item_F13 %>", {{"F13", "C1"}}, with(&C::CF13, "C"), hl("C1")},
        {"first IPC whole",
         "<% Item_F51_1 %>",
         {{"F51_1", "A01B"}},
         with(&C::CS_MPK, "Z"),
         hl("A01B")},
        {"IPC first occurrence",
         "<% Item_F51 %>",
         {{"F51", "A01B 1/00; A01B 3/00"}},
         with(&C::CS_MPK, "A01B"),
         hl("A01B") + " 1/00; A01B 3/00"},
        {"IPC case-sensitive",
         "<% Item_F51 %>",
         {{"F51", "a01b; A01B"}},
         with(&C::CS_MPK, "A01B"),
         "a01b; " + hl("A01B")},
        {"English title",
         "<% Item_F54en %>",
         {{"EN54", "Pump PUMP"}},
         with(&C::CF54EN, "pump"),
         hl("Pump") + " " + hl("PUMP")},
        {"English abstract",
         "<% Item_F57en %>",
         {{"EN57", "a pump"}},
         with(&C::CF57EN, "PUMP"),
         "a " + hl("pump")},
        {"title search marks not the abstract",
         "<% Item_F54 %>|<% Item_F57 %>",
         {{"F54", "pump"}, {"F57", "pump"}},
         with(&C::CF54, "pump"),
         hl("pump") + "|pump"},
        {"German untouched",
         "<% Item_F54de %>",
         {{"DE54", "pump"}},
         with(&C::CF54, "pump"),
         "pump"},
        // UTF-8 fields go through code page 1251: "Вал" / "вал" as UTF-8 bytes.
        {"applicants in UTF-8",
         "<% Item_F71 %>",
         {{"F71",
           "\xD0\x92\xD0\xB0\xD0\xBB \xD0\xB2"
           "\xD0\xB0\xD0\xBB  "}},
         with(&C::CZAYAV, "\xE2\xC0\xCB"),
         hl("\xD0\x92\xD0\xB0\xD0\xBB") + " " + hl("\xD0\xB2\xD0\xB0\xD0\xBB") + "  "},
        {"authors in UTF-8",
         "<% Item_F72 %>",
         {{"F72", "Ivanov I."}},
         with(&C::CF72, "iv"),
         hl("Iv") + "anov I."},
        {"abstract in UTF-8",
         "<% Item_F57 %>",
         {{"F57", "A-B"}},
         with(&C::CF57, "-"),
         "A" + hl("-") + "B"},
    };
    for (const auto& c : cases) {
        std::string page = c.page;
        // CEXTPIC is empty; no case here uses the picture.
        fillCardPlaceholders(page, c.record, c.criteria, "");
        EXPECT_EQ(page, c.expected) << c.name;
    }
}

TEST(CardPage, MakeCardPageRemovesThenFills) {
    const std::string page = makeCardPage(
        "(52) <% Item_F52 %>\r\n(99) <% Item_F99 %>\r\n<% Item_F54l4 %>\r\n(57<% Lang_4 %>) "
        "<% Item_F57l4 %>",
        {{"F99", "note"}, {"LANG4", "it"}, {"L4_57", "testo"}}, {}, "");
    // F52 is missing, so the first line goes and leaves its empty line. L4_54 is missing, so the
    // third line goes with the break before it. Lang_4 on the kept last line becomes "it".
    EXPECT_EQ(page, "\r\n(99) note\r\n(57it) testo");
}

}  // namespace
}  // namespace arv3
