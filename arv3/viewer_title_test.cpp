#include "arv3/viewer_title.h"

#include <gtest/gtest.h>

namespace arv3 {
namespace {

struct ArgumentCase {
    std::string F19, F11;
    bool LEDITOR;
    std::uint32_t record;
    const char* argument;
};

TEST(ViewerTitle, Argument) {
    const ArgumentCase cases[] = {
        {"RU", "2000000     ", false, 5, "\"RU 2000000\""},
        {" RU", "  2001001  ", false, 1, "\"RU 2001001\""},
        {"SU", "100200      ", true, 123, "\"SU 100200       123\""},
        {"RU", "2000000", true, 1234567890, "\"RU 20000001234567890\""},
        {"  ", "            ", false, 1, "\" \""},
        {"RU",
         std::string("20\0"
                     "01    ",
                     9),
         false, 1, "\"RU 20 01\""},
    };
    for (const ArgumentCase& c : cases)
        EXPECT_EQ(viewerTitleArgument(c.F19, c.F11, c.LEDITOR, c.record), c.argument)
            << c.F19 << c.F11;
}

TEST(ViewerTitle, TitleDropsTheQuotes) {
    EXPECT_EQ(viewerTitle("\"RU 2000000\""), "RU 2000000");
    EXPECT_EQ(viewerTitle("\"SU 100200       123\""), "SU 100200       123");
    EXPECT_EQ(viewerTitle(" "), "");  // CDOC before the first card
    EXPECT_EQ(viewerTitle("\"\""), "");
    EXPECT_EQ(viewerTitle(""), "");
}

}  // namespace
}  // namespace arv3
