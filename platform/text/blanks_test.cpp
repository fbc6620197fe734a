#include "platform/text/blanks.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace text
