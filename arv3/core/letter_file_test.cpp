/*
 * Checks letter names against fixed times and numbers, a fresh name against the name pattern, and
 * the untrimmed joining of fields.
 */
#include "arv3/core/letter_file.h"

#include <gtest/gtest.h>

#include <regex>

namespace arv3 {
namespace {

// Builds a std::tm from calendar values, with the year shifted to tm's 1900 base and the month to
// its zero base.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(LetterFile, Name) {
    EXPECT_EQ(letterFileName(at(2026, 3, 7, 0, 0, 0), 0), "20260307_0_0.l_1");
    // 23:59:59 is the day's last second, 86399.
    EXPECT_EQ(letterFileName(at(2026, 12, 31, 23, 59, 59), 65535), "20261231_86399_65535.l_1");
    EXPECT_EQ(letterFileName(at(2027, 1, 1, 1, 2, 3), 4711), "20270101_3723_4711.l_1");
    const std::regex form("[0-9]{8}_(0|[1-9][0-9]{0,4})_(0|[1-9][0-9]{0,4})\\.l_1");
    EXPECT_TRUE(std::regex_match(newLetterFileName(), form));
}

TEST(LetterFile, TextJoinsTheFieldsUntrimmed) {
    EXPECT_EQ(letterText(" ", " ", "Hello"), " \r\n\r\n \r\n\r\nHello");
    EXPECT_EQ(letterText("Ivan ", "", "a\r\nb "), "Ivan \r\n\r\n\r\n\r\na\r\nb ");
}

}  // namespace
}  // namespace arv3
