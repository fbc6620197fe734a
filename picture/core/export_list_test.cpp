#include "picture/core/export_list.h"

#include <gtest/gtest.h>

namespace picture {
namespace {

TEST(ExportList, Lines) {
    struct Case {
        std::string f19;
        std::string f11;
        long row;
        std::string content;  // the line before its blanks and CR LF
    } const cases[] = {
        {"RU", "2001001", 1, "RU 000002001001\\draw1"},
        {"RU", "123456789012", 10, "RU 123456789012\\draw10"},
        {"EP", "1234567890123", 2, "EP 1234567890123\\draw2"},
        {"RU", "77  ", 3, "RU 0000000077  \\draw3"},  // trailing blanks kept
        {"", "", 4, " 000000000000\\draw4"},
        // A NUL shows as a blank and cuts nothing off.
        {std::string("R\0", 2),
         std::string("12\0"
                     "34",
                     5),
         5, "R  000000012 34\\draw5"},
    };
    for (const auto& c : cases) {
        const std::string line = exportLine(c.f19, c.f11, c.row);
        EXPECT_EQ(line, c.content + std::string(77 - c.content.size(), ' ') + "\r\n") << c.f11;
    }
    EXPECT_EQ(exportLine("RU", "2001001", 1).size(), 79u);
    // A content past 77 characters gets no blanks.
    const std::string long11(80, '9');
    EXPECT_EQ(exportLine("RU", long11, 7), "RU " + long11 + "\\draw7\r\n");
}

TEST(ExportList, Padding) {
    EXPECT_EQ(ZeroPadLeft("7", 3), "007");
    EXPECT_EQ(ZeroPadLeft("1234", 3), "1234");
    EXPECT_EQ(ZeroPadLeft("", 2), "00");
    EXPECT_EQ(SpacePadLine("ab", 5), "ab  \r\n");
    EXPECT_EQ(SpacePadLine("abcdef", 5), "abcdef\r\n");
}

}  // namespace
}  // namespace picture
