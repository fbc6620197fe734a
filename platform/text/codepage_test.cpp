#include "platform/text/codepage.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(CodePage, UpperCaseRule) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"abc xyz", "ABC XYZ"},
        {"\xE0\xFF\xE9", "\xC0\xDF\xC9"},          // а я й
        {"\xB8", "\xB8"},                          // ё stays
        {"\xA8", "\xA8"},                          // Ё stays
        {"\xB3\xBA\xBF\xA2", "\xB3\xBA\xBF\xA2"},  // і є ї ў: not Russian
        {"123-_ ", "123-_ "},
        {"\xC0\xDF", "\xC0\xDF"},
    };
    for (const auto& c : cases) EXPECT_EQ(upper1251(c.in), c.out) << c.in;
}

TEST(CodePage, ToUtf8Table) {
    struct Case {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0x41, "A"},        {0x80, "\xD0\x82"},     {0x88, "\xE2\x82\xAC"},
        {0x98, "\xC2\x98"}, {0x99, "\xE2\x84\xA2"}, {0xA0, "\xC2\xA0"},
        {0xA8, "\xD0\x81"}, {0xB8, "\xD1\x91"},     {0xB9, "\xE2\x84\x96"},
        {0xC0, "\xD0\x90"}, {0xDF, "\xD0\xAF"},     {0xE0, "\xD0\xB0"},
        {0xFF, "\xD1\x8F"}, {0xA5, "\xD2\x90"},     {0xB4, "\xD2\x91"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp1251ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
            << std::hex << int(c.byte);
}

TEST(CodePage, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(one)), one) << b;
    }
}

TEST(CodePage, FromUtf8Unmappable) {
    EXPECT_EQ(utf8ToCp1251("\xC3\xA9"), "?");              // é has no 1251 form
    EXPECT_EQ(utf8ToCp1251("a\xF0\x9F\x98\x80z"), "a?z");  // emoji
    EXPECT_EQ(utf8ToCp1251("\xFF\xD0"), "??");             // invalid and truncated
    EXPECT_EQ(utf8ToCp1251("\xC0\x80"), "??");             // overlong
}

TEST(CodePage, CutOnWholeCharacter) {
    const std::string s = "ab\xD0\x90\xE2\x84\x96";  // a b А №
    EXPECT_EQ(cutUtf8(s, 10), s);
    EXPECT_EQ(cutUtf8(s, 7), s);
    EXPECT_EQ(cutUtf8(s, 6), "ab\xD0\x90");
    EXPECT_EQ(cutUtf8(s, 5), "ab\xD0\x90");
    EXPECT_EQ(cutUtf8(s, 4), "ab\xD0\x90");
    EXPECT_EQ(cutUtf8(s, 3), "ab");
    EXPECT_EQ(cutUtf8(s, 0), "");
}

}  // namespace
}  // namespace text
