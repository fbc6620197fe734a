#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include "platform/sql/column_type.h"
#include "platform/sql/diagnostics.h"
#include "platform/sql/wide_text.h"

namespace sql {
namespace {

TEST(ColumnTypes, DecidedByCodeAndSize) {
    struct Case {
        int sqlType;
        unsigned long size;
        ColumnType type;
    } cases[] = {
        {SQL_CHAR, 2, ColumnType::Character},
        {SQL_VARCHAR, 8000, ColumnType::Character},
        {SQL_VARCHAR, 8001, ColumnType::LongText},
        {SQL_VARCHAR, 0, ColumnType::LongText},  // varchar(max)
        {SQL_WVARCHAR, 4000, ColumnType::Character},
        {SQL_WVARCHAR, 0, ColumnType::LongText},
        {SQL_LONGVARCHAR, 300, ColumnType::Character},  // SQLite's varchar(300)
        {SQL_LONGVARCHAR, 8000, ColumnType::Character},
        {SQL_LONGVARCHAR, 65536, ColumnType::LongText},
        {SQL_LONGVARCHAR, 2147483647, ColumnType::LongText},   // text
        {SQL_WLONGVARCHAR, 1073741823, ColumnType::LongText},  // ntext
        {SQL_INTEGER, 10, ColumnType::Number},
        {SQL_NUMERIC, 18, ColumnType::Number},
        {SQL_DOUBLE, 15, ColumnType::Number},
        {SQL_BIGINT, 19, ColumnType::Number},
        {SQL_TYPE_DATE, 10, ColumnType::Date},
        {SQL_TYPE_TIMESTAMP, 23, ColumnType::Date},
        {SQL_BIT, 1, ColumnType::Logical},
        {SQL_LONGVARBINARY, 2147483647, ColumnType::Other},
        {SQL_GUID, 36, ColumnType::Other},
        {SQL_TYPE_TIME, 8, ColumnType::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(columnTypeOf(c.sqlType, c.size), c.type) << c.sqlType << " " << c.size;
}

TEST(WideText, ToCodePage1251) {
    struct Case {
        std::u16string in;
        const char* out;
    } cases[] = {
        {u"abc", "abc"},
        {u"\u041F\u0440\u0438\u0432\u0435\u0442", "\xCF\xF0\xE8\xE2\xE5\xF2"},  // Привет
        {u"\u0451\u0401\u2116", "\xB8\xA8\xB9"},                                // ё Ё №
        {u"M\u00FCller", "M?ller"},                                             // ü
        {u"\u1E9E", "?"},                                                       // ẞ
        {u"a\U0001F600b", "a?b"},  // a pair is one character
        {std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b"},
        {std::u16string(u"a") + char16_t(0xDC00), "a?"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf16ToCp1251(c.in), c.out);
}

TEST(WideText, InPiecesAsWhole) {
    const std::u16string text = std::u16string(u"\u041F\U0001F600x") + char16_t(0xD800) +
                                u"\u0451" + char16_t(0xDC00) + char16_t(0xD83D);
    const std::string whole = utf16ToCp1251(text);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        std::string out;
        Utf16ToCp1251 convert;
        convert.append(out, text.data(), cut);
        convert.append(out, text.data() + cut, text.size() - cut);
        convert.finish(out);
        EXPECT_EQ(out, whole) << cut;
    }
    EXPECT_EQ(whole, "\xCF?x?\xB8??");
}

TEST(WideText, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(utf16ToCp1251(cp1251ToUtf16(all)), all);
}

TEST(Diagnostics, PasswordsNeverShown) {
    const std::string cs = "Driver={SQL Server};Server=s;Uid=sa;Pwd={se;cret};";
    const std::string text = redact("failed for " + cs + " with se;cret", secretsOf(cs));
    EXPECT_EQ(text.find("se;cret"), std::string::npos) << text;
    EXPECT_EQ(text.find("Server=s"), std::string::npos) << text;

    const std::string broken = "Driver=x;PASSWORD={open;";
    EXPECT_EQ(redact("bad {open; here", secretsOf(broken)).find("{open;"), std::string::npos);
    EXPECT_EQ(redact("nothing secret", secretsOf("Driver=x;Pwd=;")), "nothing secret");
}

}  // namespace
}  // namespace sql
