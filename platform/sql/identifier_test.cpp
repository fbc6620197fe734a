#include "platform/sql/identifier.h"

#include <gtest/gtest.h>

namespace sql {
namespace {

TEST(Identifier, QuotesAsOneName) {
    struct Case {
        std::string name;
        const char* quoted;
    } cases[] = {
        {"sep11", "[sep11]"},
        {"sep11; DROP TABLE sep22", "[sep11; DROP TABLE sep22]"},
        {"a]b", "[a]]b]"},
        {"]; DROP TABLE x; --", "[]]; DROP TABLE x; --]"},
        {"[x]", "[[x]]]"},
        {"dbo.sep11", "[dbo.sep11]"},
        {"\xF2\xE0\xE1\xEB", "[\xF2\xE0\xE1\xEB]"},  // табл
        {std::string(kMaxIdentifierLength, 'a'), nullptr},
    };
    for (const auto& c : cases) {
        const auto quoted = quoteIdentifier(c.name);
        ASSERT_TRUE(quoted) << c.name;
        EXPECT_EQ(*quoted, c.quoted ? std::string(c.quoted) : "[" + c.name + "]");
    }
}

TEST(Identifier, RefusesNamesThatCannotBeQuoted) {
    const std::string refused[] = {
        "",      std::string("a\0b", 3),
        "a\nb",  "a\tb",
        "a\x7F", std::string(kMaxIdentifierLength + 1, 'a'),
    };
    for (const auto& name : refused) {
        EXPECT_FALSE(quoteIdentifier(name)) << name;
        EXPECT_FALSE(selectAllFrom(name)) << name;
    }
}

TEST(Identifier, TableNamePartsQuotedEachOnItsOwn) {
    struct Case {
        const char* name;
        const char* quoted;  // null: refused
    } cases[] = {
        {"sep11", "[sep11]"},
        {"dbo.sep11", "[dbo].[sep11]"},
        {"main.sep11", "[main].[sep11]"},
        {"SRV.vrem.dbo.sep11", "[SRV].[vrem].[dbo].[sep11]"},
        {"dbo.a]b", "[dbo].[a]]b]"},
        {"dbo.sep11]; DROP TABLE x; --", "[dbo].[sep11]]; DROP TABLE x; --]"},
        {"a.b.c.d.e", nullptr},
        {"dbo.", nullptr},
        {".sep11", nullptr},
        {"vrem..sep11", nullptr},
        {"dbo.a\nb", nullptr},
    };
    for (const auto& c : cases) {
        const auto quoted = quoteTableName(c.name);
        if (c.quoted) {
            EXPECT_EQ(quoted, std::optional<std::string>(c.quoted)) << c.name;
        } else {
            EXPECT_FALSE(quoted) << c.name;
            EXPECT_FALSE(selectAllFrom(c.name)) << c.name;
        }
    }
}

TEST(Identifier, SelectAllFrom) {
    EXPECT_EQ(selectAllFrom("sep22b"), "SELECT * FROM [sep22b]");
    EXPECT_EQ(selectAllFrom("dbo.sep22b"), "SELECT * FROM [dbo].[sep22b]");
}

}  // namespace
}  // namespace sql
