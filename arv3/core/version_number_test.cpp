#include "arv3/core/version_number.h"

#include <gtest/gtest.h>

#include <string>

namespace arv3 {
namespace {

TEST(VersionNumber, LeadingNumberOnly) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"1.57", 1.57}, {"1.56", 1.56}, {"2", 2},   {"  1.57x", 1.57}, {"1.57\r\n", 1.57},
        {"1,57", 1},    {"x1.57", 0},   {"", 0},    {"   ", 0},        {".5", 0.5},
        {"1.5.7", 1.5}, {".", 0},       {"1e5", 1}, {"3.", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(leadingNumber(c.text), c.value) << c.text;
    // The equal version is not newer: the same decimal text gives the same double.
    EXPECT_FALSE(*leadingNumber("1.56") > 1.56);
}

// A number too long to be a version is none, whatever its digits: never a
// silent 0 or an infinity.
TEST(VersionNumber, OverlongNumberIsNoVersion) {
    const std::string longest(kVersionDigitsLimit, '9');
    EXPECT_TRUE(leadingNumber(longest));
    for (const std::string& text :
         {longest + "9", std::string(309, '9'), std::string(400, '1') + ".5",
          "1." + std::string(kVersionDigitsLimit, '0'), " " + std::string(5000, '9') + "x"})
        EXPECT_EQ(leadingNumber(text), std::nullopt) << text.size();
}

}  // namespace
}  // namespace arv3
