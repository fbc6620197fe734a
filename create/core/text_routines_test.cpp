/*
 * Checks TOP_ZERO under, at and over the width, with empty text and with zero or negative widths.
 * Also checks RANDSTR's count-less, empty and letters-only results.
 */
#include "create/core/text_routines.h"

#include <gtest/gtest.h>

#include <set>

namespace create {
namespace {

TEST(TopZero, Cases) {
    struct Case {
        const char* text;
        int width;
        const char* out;
    } cases[] = {{"7", 3, "007"}, {"1234", 3, "1234"}, {"", 2, "00"},
                 {"123", 3, "123"}, {"5", 0, "5"},     {"5", -1, "5"}};
    for (const auto& c : cases) EXPECT_EQ(TOP_ZERO(c.text, c.width), c.out) << c.text;
}

TEST(RandStr, LettersOnlyAndLength) {
    EXPECT_EQ(RANDSTR(), " ");
    EXPECT_EQ(RANDSTR(0), "");
    EXPECT_EQ(RANDSTR(-3), "");
    std::set<char> seen;
    // 1000 letters are drawn over 52 values, so more than 40 distinct ones is the expected spread.
    for (int i = 0; i < 200; ++i) {
        const std::string s = RANDSTR(5);
        ASSERT_EQ(s.size(), 5u);
        for (char c : s) {
            ASSERT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << c;
            seen.insert(c);
        }
    }
    EXPECT_GT(seen.size(), 40u);  // both cases drawn, not a fixed letter
}

}  // namespace
}  // namespace create
