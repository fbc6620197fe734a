/*
 * Tests the highlighting functions on Cyrillic and Latin texts. The texts are written as UTF-8 and
 * converted to code page 1251, with "[" and "]" marking where the markup goes. The cases cover
 * case folding, non-overlapping matches, the markup never being searched and highlightFirst's
 * case-sensitive first match.
 */
#include "arv3/core/card_highlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/codepage.h"

namespace arv3 {
namespace {

// A UTF-8 literal as code page 1251 bytes; "[" and "]" stand for the markup.
std::string marked(const std::string& utf8) {
    // The text is converted before the brackets are replaced; they are ASCII and stay single bytes
    // in 1251.
    std::string text = text::utf8ToCp1251(utf8);
    std::string out;
    for (char c : text) {
        if (c == '[')
            out += kHighlightOpen;
        else if (c == ']')
            out += kHighlightClose;
        else
            out += c;
    }
    return out;
}

struct Case {
    std::string text, search, expected;
};

TEST(CardHighlight, MarkupAroundTheWholeText) {
    EXPECT_EQ(highlighted("RU"), "<b><Font color='Red'>RU</font></b>");
    EXPECT_EQ(highlighted(""), "<b><Font color='Red'></font></b>");
}

// The search text goes through marked as well, so it is in 1251 like the text it is compared with.
TEST(CardHighlight, SVALVALMarksEveryOccurrenceInItsOwnLetters) {
    const std::vector<Case> cases = {
        {"Насос для воды", "", "Насос для воды"},
        {"Насос для воды", "кран", "Насос для воды"},
        {"ЗАО Ромашка, ромашка и РоМаШкА", "ромашка", "ЗАО [Ромашка], [ромашка] и [РоМаШкА]"},
        {"Pump and PUMP", "pUmP", "[Pump] and [PUMP]"},
        {"сплав-основа - лист", "-", "сплав[-]основа [-] лист"},
        {"a|b||c", "|", "a[|]b[|][|]c"},
        {"aaaaa", "aa", "[aa][aa]a"},  // no overlap
        {"ab", "abc", "ab"},
        {"ёлка ЁЛКА", "ёлка", "[ёлка] ЁЛКА"},  // ё has no capital in the rule
        {"Red color", "red", "[Red] color"},   // the markup's own "Red" is not searched
        {"<b>x</b>", "b", "<[b]>x</[b]>"},
        {"Вал  ", " ", "Вал[ ][ ]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SVALVAL(marked(c.text), marked(c.search)), marked(c.expected))
            << c.text << " / " << c.search;
}

// In these cases a match in lower case is skipped, and only the first exact match is wrapped.
TEST(CardHighlight, FirstOccurrenceOnlyAndCaseSensitive) {
    const std::vector<Case> cases = {
        {"A01B 1/00; A01B 3/00", "A01B", "[A01B] 1/00; A01B 3/00"},
        {"A01B 1/00; A01B 3/00", "3/00", "A01B 1/00; A01B [3/00]"},
        {"a01b 1/00; A01B 3/00", "A01B", "a01b 1/00; [A01B] 3/00"},
        {"a01b 1/00", "A01B", "a01b 1/00"},
        {"A01B 1/00", "", "A01B 1/00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(highlightFirst(marked(c.text), marked(c.search)), marked(c.expected)) << c.text;
}

}  // namespace
}  // namespace arv3
