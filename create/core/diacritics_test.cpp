/*
 * Tests the diacritic table, the Cyrillic share and the name repair. Each repair case runs in both
 * forms: the staging bytes and the same bytes converted from 1251 to UTF-8 once more.
 */
#include "create/core/diacritics.h"

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace {

using create::NameForm;
using text::cp1251ToUtf8;
using text::utf8ToCp1251;

TEST(Diacritics, TableRowsComeFromTheirCodePoints) {
    const auto& rows = create::diacriticTable();
    // The table has one row per code point in kLetters.
    ASSERT_EQ(rows.size(), 70u);
    struct Worked {
        int row;
        const char* staging;
        const char* collection;
        const char* reference;
    } const worked[] = {
        {1, "\xC3\x84", "\xD0\x93\xE2\x80\x9E", "&#196;"},
        {7, "\xE1\xBA\x9E", "\xD0\xB1\xD1\x94\xD1\x9B", "&#7838;"},
        {20, "\xC3\xA8", "\xD0\x93\xD0\x81", "&#232;"},
        {51, "\xC3\x98", "\xD0\x93\xC2\x98", "&#216;"},
        {52, "\xC3\xB8", "\xD0\x93\xD1\x91", "&#248;"},
        {70, "\xC5\xBC", "\xD0\x95\xD1\x98", "&#380;"},
    };
    for (const Worked& w : worked) {
        const auto& r = rows[std::size_t(w.row - 1)];
        EXPECT_EQ(r.staging, w.staging) << w.row;
        EXPECT_EQ(r.collection, w.collection) << w.row;
        EXPECT_EQ(r.reference, w.reference) << w.row;
    }
    std::vector<int> russian;
    for (const auto& r : rows)
        if (r.russianSpelling) russian.push_back(r.row);
    // Exactly these three rows count as Russian spelling, so only they depend on the share rule.
    EXPECT_EQ(russian, (std::vector<int>{20, 33, 52}));
}

TEST(Diacritics, CyrillicShare) {
    struct Case {
        const char* text;  // UTF-8
        double share;
    } const cases[] = {
        {"  Иван  ", 100}, {"Ёж ab", 40}, {"Гёab", 50}, {"1234", 0}, {"   ", 0}, {"Ǆ", 0},
    };
    // Worked example: "Ёж ab" has five characters after trimming, two of them Russian, so the
    // share is 2 * 100 / 5 = 40.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(create::RUS_PERCENT(utf8ToCp1251(c.text)), c.share) << c.text;
}

// The garbled form of a UTF-8 name in the staging table: its bytes as 1251
// characters; in base.db1 that once more converted to UTF-8.
std::string staged(const std::string& utf8) {
    // The bytes stay as they are; only reading them as 1251 characters garbles them.
    return utf8;
}
std::string collected(const std::string& utf8) {
    // Converting the 1251 reading back to UTF-8 gives the double-encoded form that collection
    // names hold.
    return cp1251ToUtf8(utf8);
}

TEST(Diacritics, RepairReplacesGarbledLettersByReferences) {
    struct Case {
        std::string name;  // as written, UTF-8 letters garbled by the source
        std::size_t width;
        const char* repaired;
    } const cases[] = {
        {"MÄller", 2000, "M&#196;ller"},  {"ä ä ö", 2000, "&#228; &#228; &#246;"},
        {"Straẞe", 2000, "Stra&#7838;e"}, {"Ørsted", 2000, "&#216;rsted"},
        {"Øabcdef", 8, "&#216;ab"},   // cut at the width after the reference
        {"abcdefÄgh", 10, "abcdef"},  // never inside a reference
    };
    // Worked cut: "abcdef&#196;gh" is 14 bytes. A cut at 10 falls inside the reference that starts
    // at 6, whose ';' lies beyond the cut, so the name ends at "abcdef".
    for (const Case& c : cases) {
        EXPECT_EQ(create::repairedName(staged(c.name), NameForm::Staging, c.width), c.repaired)
            << c.name;
        EXPECT_EQ(create::repairedName(collected(c.name), NameForm::Collection, c.width),
                  c.repaired)
            << c.name;
    }
}

TEST(Diacritics, RussianSpellingIsRepairedOnlyInMostlyLatinNames) {
    struct Case {
        const char* name;  // UTF-8, Russian spelling as it stands
        const char* repaired;
    } const cases[] = {
        {"Гёте Иван", "Гёте Иван"}, {"Гёте", "Гёте"},       {"ГЁab", "ГЁab"},  // exactly half
        {"ГЁabc", "&#232;abc"},                                                // below half
        {"Её Мария", "Её Мария"},   {"YYYЕё", "YYY&#376;"},
    };
    // "ГЁab" is exactly 50 percent Cyrillic and stays as it is. "ГЁabc" and "YYYЕё" are 40
    // percent, below half, so they are repaired.
    for (const Case& c : cases) {
        const std::string staging = utf8ToCp1251(c.name);
        EXPECT_EQ(create::repairedName(staging, NameForm::Staging, 2000), utf8ToCp1251(c.repaired))
            << c.name;
        EXPECT_EQ(create::repairedName(c.name, NameForm::Collection, 2000), c.repaired) << c.name;
    }
}

TEST(Diacritics, CollectionCutEndsOnAWholeCharacter) {
    // "a", a garbled Ä, then Russian letters of two bytes each.
    const std::string name = "a" + collected("Ä") + "ЖЖ";
    // "a&#196;ЖЖ" is 11 bytes. Cutting at 10 would split the second Ж, so the UTF-8 cut keeps 9
    // bytes.
    EXPECT_EQ(create::repairedName(name, NameForm::Collection, 10), "a&#196;Ж");
    const std::string once =
        create::repairedName(collected("MÄller Øst"), NameForm::Collection, 2000);
    // A repaired name holds no garbled sequence, so a second repair leaves it unchanged.
    EXPECT_EQ(create::repairedName(once, NameForm::Collection, 2000), once);
}

}  // namespace
