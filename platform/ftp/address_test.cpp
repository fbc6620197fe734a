#include "platform/ftp/address.h"

#include <gtest/gtest.h>

namespace ftp {
namespace {

TEST(FtpAddress, JoinedPartsParseBack) {
    const Address a{"user.name", "pa ss-w*rd!", "ftp.example.org"};
    const auto text = joinAddress(a);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "ftp://user.name:pa ss-w*rd!@ftp.example.org");
    const auto back = parseAddress(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->user, a.user);
    EXPECT_EQ(back->password, a.password);
    EXPECT_EQ(back->host, a.host);
    EXPECT_TRUE(parseAddress("FTP://u:p@10.0.0.1"));
    // Empty login parts parse; the login fails later.
    EXPECT_TRUE(parseAddress("ftp://:@host"));
}

// Parts that would shift the login into the host, or commands into it.
TEST(FtpAddress, PartsTheFormCannotCarryAreRefused) {
    struct Case {
        Address parts;
        const char* why;
    } const cases[] = {
        {{"u", "p@evil.example", "host"}, "at sign in the password"},
        {{"u", "a:b", "host"}, "colon in the password"},
        {{"u", "a/b", "host"}, "slash in the password"},
        {{"u", "a?b", "host"}, "question mark in the password"},
        {{"u", "a\r\nDELE x", "host"}, "line break in the password"},
        {{"u@x", "p", "host"}, "at sign in the user"},
        {{"u:x", "p", "host"}, "colon in the user"},
        {{"u", "p", ""}, "empty host"},
        {{"u", "p", "host:2121"}, "colon in the host"},
        {{"u", "p", "host/dir"}, "slash in the host"},
        {{"u", "p", "ho st"}, "blank in the host"},
        {{"u", "p", "host\t"}, "control character in the host"},
        {{"u", "p", "host#x"}, "hash in the host"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(joinAddress(c.parts)) << c.why;
        const std::string raw =
            "ftp://" + c.parts.user + ":" + c.parts.password + "@" + c.parts.host;
        EXPECT_FALSE(parseAddress(raw)) << c.why;
    }
    for (const char* raw : {"", "ftp://host", "ftp://u@host", "http://u:p@host", "ftp:/u:p@h"})
        EXPECT_FALSE(parseAddress(raw)) << raw;
}

TEST(FtpAddress, Port) {
    EXPECT_EQ(parsePort(""), 21);
    EXPECT_EQ(parsePort("2121"), 2121);
    EXPECT_EQ(parsePort("65535"), 65535);
    for (const char* bad : {"0", "65536", "-21", "+21", "21x", " 21", "ftp"})
        EXPECT_FALSE(parsePort(bad)) << bad;
}

}  // namespace
}  // namespace ftp
