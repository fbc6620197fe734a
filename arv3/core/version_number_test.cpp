#include "arv3/core/version_number.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(leadingNumber("1.56") > 1.56);
}

}  // namespace
}  // namespace arv3
