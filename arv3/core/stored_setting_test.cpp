#include "arv3/core/stored_setting.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/text/codepage.h"

namespace arv3 {
namespace {

TEST(StoredSetting, OlutUndoesKarhu) {
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += static_cast<char>('0' + i);
    const std::string stored = KARHU(sixty);
    EXPECT_NE(stored, sixty);
    EXPECT_EQ(std::set<char>(stored.begin(), stored.end()).size(), 60u);
    EXPECT_EQ(OLUT(stored), sixty);
    // A shorter text gives a shorter result: missing positions add nothing.
    EXPECT_EQ(OLUT(sixty.substr(0, 10)).size(), 10u);
    EXPECT_EQ(OLUT(""), "");
}

TEST(StoredSetting, PlainValuesComeBackTrimmed) {
    for (const std::string& plain :
         {std::string("ftp.example.org"), std::string("user 1"), text::utf8ToCp1251("пароль-Ё"),
          std::string(60, 'x'), std::string()}) {
        const auto stored = encodeStoredSetting(plain);
        ASSERT_TRUE(stored) << plain;
        EXPECT_EQ(stored->substr(0, 4), "b64:");
        EXPECT_EQ(decodeStoredSetting(*stored), plain);
    }
    EXPECT_EQ(decodeStoredSetting(*encodeStoredSetting("  padded  ")), "padded");
    EXPECT_FALSE(encodeStoredSetting(std::string(61, 'x')));
}

TEST(StoredSetting, BadStoredValuesAreRefused) {
    for (const char* bad : {"secret", "b64:%%%", "b64:z/8=" /* not UTF-8 */})
        EXPECT_FALSE(decodeStoredSetting(bad)) << bad;
}

}  // namespace
}  // namespace arv3
