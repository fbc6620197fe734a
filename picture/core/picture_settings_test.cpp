/*
 * Checks the settings parser: its defaults, blanks around keys and values, CRLF, comment and blank
 * lines, and the reporting of a bad line. Also checks that connection strings keep exactly their
 * seven attributes whatever the values hold, and that passwords are quoted or refused.
 */
#include "picture/core/picture_settings.h"

#include <gtest/gtest.h>

#include "platform/sql/connection_string.h"
#include "platform/text/codepage.h"

namespace picture {
namespace {

TEST(PictureSettings, DefaultsAndValues) {
    const SettingsResult none = parseSettings("", "HOST1");
    EXPECT_EQ(none.error, "");
    EXPECT_EQ(none.settings.server, "");
    EXPECT_EQ(none.settings.catalog, "norv");
    EXPECT_EQ(none.settings.workstation, "HOST1");

    const SettingsResult read =
        parseSettings("# site\nserver = SRV\\SQL2\r\n\ncatalog=vrem\nworkstation=ПК-1\n", "HOST1");
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.settings.server, "SRV\\SQL2");
    EXPECT_EQ(read.settings.catalog, "vrem");
    EXPECT_EQ(read.settings.workstation, text::utf8ToCp1251("ПК-1"));
    EXPECT_EQ(text::cp1251ToUtf8(formCaption(read.settings)),
              "Выгрузка картинок  ---  SRV\\SQL2  vrem ");
}

TEST(PictureSettings, BadLinesAreNamedAndPassedOver) {
    const SettingsResult r = parseSettings("server=A\nport=1433\ncatalog=B\n", "H");
    EXPECT_EQ(text::cp1251ToUtf8(r.error), "picture.ini, строка 2: неизвестный параметр");
    EXPECT_EQ(r.settings.server, "A");
    EXPECT_EQ(r.settings.catalog, "B");
    // A line without "=" is also reported.
    EXPECT_NE(parseSettings("server\n", "H").error, "");
}

TEST(PictureSettings, ConnectionStringsKeepTheirShape) {
    ConnectionSettings s{"SRV", "norv", "PC1"};
    EXPECT_EQ(connectionString(s),
              "Driver={SQL Server};Server=SRV;Database=norv;Trusted_Connection=Yes;WSID=PC1;"
              "AutoTranslate=Yes;Encrypt=No;");
    // A value cannot add an attribute.
    s.server = "x;Uid=sa";
    // The semicolon stays inside the Server value. Parsing finds Server at index 1, right after
    // Driver, and still counts 7 attributes.
    const auto parsed = sql::parseConnectionString(connectionString(s));
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)[1], (sql::Attribute{"Server", "x;Uid=sa"}));
    EXPECT_EQ(parsed->size(), 7u);

    EXPECT_EQ(withPassword("Driver={SQL Server};Uid=u", ""), "Driver={SQL Server};Uid=u");
    EXPECT_EQ(withPassword("Driver={SQL Server};Uid=u", "p;w}"),
              "Driver={SQL Server};Uid=u;Pwd={p;w}}};");
    // A NUL byte in the password makes withPassword refuse the string.
    EXPECT_EQ(withPassword("Uid=u;", std::string("a\0b", 3)), std::nullopt);
}

}  // namespace
}  // namespace picture
