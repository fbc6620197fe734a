#include "arv3/site_address.h"

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace arv3 {
namespace {

TEST(SiteAddress, AbsoluteWebAddressesWithAHost) {
    for (const char* address :
         {"https://example.ru", "HTTP://Example.ru/path?q=1#top", "https://user@host.ru:8080/x",
          "http://[::1]/", "https://арв.рф/каталог"})
        EXPECT_TRUE(isSiteAddress(text::utf8ToCp1251(address))) << address;
    for (const char* address :
         {"", "www.x.ru", "ftp://x.ru/", "file:///etc/passwd", "javascript:alert(1)",
          "mailto:dev@x.ru", "https://", "https:///page", "http://:80/", "https://user@/",
          "https//x.ru", " https://x.ru"})
        EXPECT_FALSE(isSiteAddress(address)) << address;
}

TEST(SiteAddress, RefusedCharacters) {
    for (const char c : std::string("\"\r\n%^&|<> \t\x7F\x01", 14))
        EXPECT_FALSE(isSiteAddress(std::string("https://x.ru/a") + c + "b")) << int(c);
}

}  // namespace
}  // namespace arv3
