#include "picture/core/log_lines.h"

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace picture {
namespace {

std::string utf8(const std::string& cp1251) {
    return text::cp1251ToUtf8(cp1251);
}

TEST(LogLines, Texts) {
    EXPECT_EQ(utf8(countLine("3")), "Найдено 3 записей");
    // The system's formats: the test runs in a Russian locale for times and
    // dates, in UTC (picture/core/CMakeLists.txt).
    EXPECT_EQ(utf8(startLine({2024, 3, 5, 9, 4, 7})), "Выгрузка началась в 09:04:07   05.03.2024");
    EXPECT_EQ(utf8(endLine({2024, 12, 31, 23, 59, 0})),
              "Выгрузка закончилась в 23:59:00   31.12.2024");
    EXPECT_EQ(utf8(durationLine(std::chrono::seconds(3723))),
              "Выгрузка продолжалась: 1ч.2мин.3сек.");
    EXPECT_EQ(utf8(durationLine(std::chrono::seconds(0))), "Выгрузка продолжалась: 0ч.0мин.0сек.");
    // Hours are not cut to a day.
    EXPECT_EQ(utf8(durationLine(std::chrono::hours(25) + std::chrono::seconds(1))),
              "Выгрузка продолжалась: 25ч.0мин.1сек.");
}

}  // namespace
}  // namespace picture
