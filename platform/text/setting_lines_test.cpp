#include <gtest/gtest.h>

#include "platform/text/blanks.h"
#include "platform/text/setting_lines.h"

namespace text {
namespace {

TEST(SettingLines, TrimmedPartsAndNumbersOfTheLinesThatCount) {
    const auto lines = settingLines(" # comment\r\n\n key = a value \r\nno equals\n\tk2=\t=x");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_TRUE(lines[0].assigned);
    EXPECT_EQ(lines[0].key, "key");
    EXPECT_EQ(lines[0].value, "a value");
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_FALSE(lines[1].assigned);
    EXPECT_EQ(lines[1].text, "no equals");
    EXPECT_EQ(lines[2].key, "k2");
    EXPECT_EQ(lines[2].value, "=x");  // the first "=" divides
}

}  // namespace
}  // namespace text
