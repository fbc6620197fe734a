#include "platform/text/blanks.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(Blanks, AnAllBlankTextGivesAnEmptyViewIntoIt) {
    const std::string_view blanks = "   ";
    for (const std::string_view trimmed : {trimBlanks(blanks), trimRight(blanks)}) {
        EXPECT_TRUE(trimmed.empty());
        EXPECT_EQ(trimmed.data(), blanks.data());
    }
    EXPECT_EQ(trimBlanks("  a b "), "a b");
    EXPECT_EQ(trimRight("  a b "), "  a b");
}

// Texts of every length up to three words of blanks, ending in a letter at
// every place, or in no letter at all.
TEST(Blanks, TrimRightFindsTheLastLetterWhereverItIs) {
    for (std::size_t length = 0; length <= 25; ++length) {
        for (std::size_t last = 0; last <= length; ++last) {
            std::string text(length, ' ');
            if (last > 0) text[last - 1] = 'x';
            if (last > 1) text[0] = 'y';
            EXPECT_EQ(trimRight(text), text.substr(0, last)) << length << " " << last;
        }
    }
}

}  // namespace
}  // namespace text
