#include "platform/sql/driver.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/sql/connection_string.h"
#include "platform/sql/identifier.h"
#include "platform/sql/sqlite_source.h"
#include "platform/text/codepage.h"

namespace sql {
namespace {

using test::SqliteSource;

class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (test::sqliteOdbcLibrary().empty()) GTEST_SKIP() << "SQLite ODBC driver not installed";
        // Before the driver manager reads its configuration.
        test::registerSqlServerDriver();
        driver = std::make_unique<Driver>();
    }

    // Connects to the source file the way the builder does.
    int connectSource(std::string password = "pw") {
        const auto cs = sqlServerConnectionString("srv", source.path(), "sa", password);
        std::string error;
        const int handle = cs ? driver->connect(*cs, &error) : 0;
        EXPECT_GT(handle, 0) << error;
        return handle;
    }

    void run(const std::string& sqlText) {
        std::string error;
        ASSERT_TRUE(source.exec(sqlText, &error)) << error;
    }

    // Opens a query in work area 2 under the alias "table", as the import does.
    ResultSet* openTable(int handle, const std::string& query) {
        const Status status = driver->open(handle, query, 2, "table");
        EXPECT_TRUE(status.ok()) << status.message();
        return driver->resultSet(2);
    }

    SqliteSource source;
    std::unique_ptr<Driver> driver;
};

TEST_F(DriverTest, ConnectGivesDistinctPositiveHandles) {
    run("CREATE TABLE t(a varchar(5));");
    const int first = connectSource();
    const int second = connectSource();
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_TRUE(driver->connected(first));
}

TEST_F(DriverTest, RefusedConnectGivesZeroAndHidesThePassword) {
    const std::string secret = "Sup3rSecret";
    const std::string missingFolder = source.path() + ".none/x.db";
    const std::string strings[] = {
        *sqlServerConnectionString("srv", missingFolder, "sa", secret),
        "Driver={No Such Driver};Database=" + source.path() + ";Pwd=" + secret + ";",
        *sqlServerConnectionString("srv", source.path(), std::string(40000, 'u'), secret),
    };
    for (const auto& cs : strings) {
        std::string error;
        EXPECT_EQ(driver->connect(cs, &error), 0) << cs;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find(secret), std::string::npos) << error;
        EXPECT_EQ(error.find(cs), std::string::npos) << error;
    }
}

TEST_F(DriverTest, ColumnsAndTypesByNameInAnyCase) {
    run("CREATE TABLE sep11(f11 varchar(12), f71 varchar(2000), f57 varchar(8000),"
        " big varchar(9000), memo text, n integer, r real, f40 date, ts timestamp,"
        " flag bit, pic blob);"
        "INSERT INTO sep11 VALUES('123','a','b','c','d',5,1.5,'2020-01-31',"
        " '2020-01-31 10:00:00',1,x'00ff');");
    ResultSet* set = openTable(connectSource(), "SELECT * FROM sep11");
    ASSERT_TRUE(set);
    struct Case {
        const char* name;
        ColumnType type;
    } cases[] = {
        {"f11", ColumnType::Character}, {"F11", ColumnType::Character},
        {"F71", ColumnType::Character}, {"f57", ColumnType::Character},
        {"BIG", ColumnType::LongText},  {"Memo", ColumnType::LongText},
        {"n", ColumnType::Number},      {"R", ColumnType::Number},
        {"f40", ColumnType::Date},      {"TS", ColumnType::Date},
        {"Flag", ColumnType::Logical},  {"pic", ColumnType::Other},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(set->hasColumn(c.name)) << c.name;
        EXPECT_EQ(set->columnType(c.name), c.type) << c.name;
    }
    EXPECT_FALSE(set->hasColumn("f72"));
    EXPECT_EQ(set->columnType("f72"), std::nullopt);
    EXPECT_EQ(set->value("f72"), std::nullopt);
    // Any order, and more than once.
    EXPECT_EQ(set->value("N"), "5");
    EXPECT_EQ(set->value("f11"), "123");
    EXPECT_EQ(set->value("F11"), "123");
    EXPECT_EQ(set->value("f40"), "2020-01-31");
    EXPECT_EQ(set->value("pic"), std::string("\x00\xFF", 2));
}

TEST_F(DriverTest, TextArrivesInCodePage1251) {
    struct Case {
        const char* utf8;
        std::string cp1251;
    } cases[] = {
        {"Способ получения ёлки. Ёж", text::utf8ToCp1251("Способ получения ёлки. Ёж")},
        {"№ 5 — «тест»", "\xB9 5 \x97 \xAB\xF2\xE5\xF1\xF2\xBB"},
        {"Müller Ærø", "M?ller ?r?"},
        {"MГјller", "M\xC3\xBCller"},  // a garbled ü stays as its two letters
        {"Tor 😀 ẞ", "Tor ? ?"},
    };
    run("CREATE TABLE t(id integer, f71 varchar(2000));");
    int id = 0;
    for (const auto& c : cases)
        run("INSERT INTO t VALUES(" + std::to_string(id++) + ",'" + c.utf8 + "');");
    ResultSet* set = openTable(connectSource(), "SELECT * FROM t ORDER BY id");
    ASSERT_TRUE(set);
    for (const auto& c : cases) {
        ASSERT_FALSE(set->eof());
        EXPECT_EQ(set->value("f71"), c.cp1251) << c.utf8;
        ASSERT_TRUE(set->next().ok());
    }
    EXPECT_TRUE(set->eof());
}

TEST_F(DriverTest, NullsAreEmpty) {
    run("CREATE TABLE t(f11 varchar(12), memo text, n integer, d date, b blob);"
        "INSERT INTO t VALUES(NULL,NULL,NULL,NULL,NULL);"
        "INSERT INTO t VALUES('',NULL,0,NULL,NULL);");
    ResultSet* set = openTable(connectSource(), "SELECT * FROM t");
    ASSERT_TRUE(set);
    for (const char* name : {"f11", "memo", "n", "d", "b"}) {
        EXPECT_TRUE(set->isNull(name)) << name;
        EXPECT_EQ(set->value(name), "") << name;
    }
    ASSERT_TRUE(set->next().ok());
    EXPECT_FALSE(set->isNull("f11"));
    EXPECT_EQ(set->value("f11"), "");
    EXPECT_EQ(set->value("n"), "0");
}

TEST_F(DriverTest, LongTextReadWhole) {
    std::string utf8;
    for (int i = 0; i < 50000; ++i)
        utf8 += i % 100 == 99 ? "\n\xD0\xAF"
                              : "\xD1\x91"
                                "a";
    run("CREATE TABLE t(f57 text, tail varchar(5));");
    run("INSERT INTO t VALUES('" + utf8 + "','end');");
    ResultSet* set = openTable(connectSource(), "SELECT * FROM t");
    ASSERT_TRUE(set);
    const auto value = set->value("F57");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->size(), 100000u);
    EXPECT_EQ(*value, text::utf8ToCp1251(utf8));
    EXPECT_EQ(set->value("tail"), "end");
}

TEST_F(DriverTest, LongBinaryReadWhole) {
    std::string bytes, hex;
    for (int i = 0; i < 150000; ++i) {
        const int b = (i * 7 + i / 256) & 0xFF;
        bytes += static_cast<char>(b);
        char two[3];
        std::snprintf(two, sizeof two, "%02X", b);
        hex += two;
    }
    run("CREATE TABLE t(f19 varchar(2), draw blob);");
    run("INSERT INTO t VALUES('RU', X'" + hex + "');");
    ResultSet* set = openTable(connectSource(), "SELECT * FROM t");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->value("Draw"), bytes);
    EXPECT_EQ(set->value("f19"), "RU");
}

TEST_F(DriverTest, RowsInOrderThenEnd) {
    run("CREATE TABLE t(a varchar(5)); CREATE TABLE empty(a varchar(5));"
        "INSERT INTO t VALUES('1'); INSERT INTO t VALUES('2'); INSERT INTO t VALUES('3');");
    const int handle = connectSource();
    ResultSet* set = openTable(handle, "SELECT a FROM t ORDER BY a");
    ASSERT_TRUE(set);
    std::string seen;
    while (!set->eof()) {
        seen += *set->value("a");
        ASSERT_TRUE(set->next().ok());
    }
    EXPECT_EQ(seen, "123");
    EXPECT_TRUE(set->next().ok());
    EXPECT_TRUE(set->eof());
    EXPECT_EQ(set->value("a"), std::nullopt);

    ResultSet* none = openTable(handle, "SELECT * FROM empty");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->eof());
    EXPECT_TRUE(none->hasColumn("A"));
}

TEST_F(DriverTest, QueryThatCannotRunOpensNothing) {
    const int handle = connectSource();
    const char* queries[] = {"SELECT * FROM [nosuch]", "SELEC nonsense", ""};
    for (const char* query : queries) {
        const Status status = driver->open(handle, query, 2, "table");
        EXPECT_FALSE(status.ok()) << query;
        EXPECT_FALSE(status.message().empty());
        EXPECT_EQ(driver->resultSet(2), nullptr);
    }
    EXPECT_FALSE(driver->open(handle + 100, "SELECT 1", 2, "table").ok());
    EXPECT_FALSE(driver->open(handle, "SELECT 1", 2, "").ok());
    EXPECT_FALSE(driver->open(handle, "SELECT 1", 0, "table").ok());
}

// A typed table name goes into the query as one identifier: whatever it
// hides is never run, and a table whose name needs the brackets is the one read.
// (SQLite ends a bracketed name at its first "]", so the doubling of "]" is
// checked by the identifier tests alone.)
TEST_F(DriverTest, TypedTableNameCannotChangeTheQuery) {
    run("CREATE TABLE sep11(a varchar(5)); INSERT INTO sep11 VALUES('s11');"
        "CREATE TABLE sep22(a varchar(5)); INSERT INTO sep22 VALUES('s22');"
        "CREATE TABLE [o'dd -- sep 22](a varchar(5)); INSERT INTO [o'dd -- sep 22] VALUES('odd');");
    const int handle = connectSource();
    const char* hostile[] = {
        "sep11; DROP TABLE sep22",
        "sep11]; DROP TABLE sep22; --",
        "sep11 UNION SELECT a FROM sep22",
        "sep22 WHERE 1=0",
    };
    for (const char* typed : hostile) {
        EXPECT_FALSE(driver->open(handle, *selectAllFrom(typed), 2, "table").ok()) << typed;
        EXPECT_EQ(driver->resultSet(2), nullptr);
    }
    EXPECT_TRUE(source.hasTable("sep22"));

    struct Case {
        const char* name;
        const char* value;
    } cases[] = {{"o'dd -- sep 22", "odd"}, {"SEP11", "s11"}, {"sep22", "s22"}};
    for (const auto& c : cases) {
        ResultSet* set = openTable(handle, *selectAllFrom(c.name));
        ASSERT_TRUE(set) << c.name;
        EXPECT_EQ(set->value("a"), c.value);
        driver->close(2);
    }
}

TEST_F(DriverTest, DisconnectRefusedWhileAResultSetIsOpen) {
    run("CREATE TABLE t(a varchar(5)); INSERT INTO t VALUES('x');");
    const int handle = connectSource();
    const int other = connectSource();
    ASSERT_TRUE(openTable(handle, "SELECT * FROM t"));

    const Status refused = driver->disconnect(handle);
    EXPECT_FALSE(refused.ok());
    EXPECT_FALSE(refused.message().empty());
    EXPECT_TRUE(driver->connected(handle));
    ASSERT_TRUE(driver->resultSet("TABLE"));
    EXPECT_EQ(driver->resultSet("Table")->value("a"), "x");

    EXPECT_TRUE(driver->disconnect(other).ok());  // the open set is not other's
    driver->close(2);
    EXPECT_EQ(driver->resultSet("table"), nullptr);
    EXPECT_TRUE(driver->disconnect(handle).ok());
    EXPECT_FALSE(driver->connected(handle));
    EXPECT_FALSE(driver->disconnect(handle).ok());
}

TEST_F(DriverTest, WorkAreasAndAliases) {
    run("CREATE TABLE t(a varchar(5)); INSERT INTO t VALUES('x');");
    const int handle = connectSource();
    ASSERT_TRUE(driver->open(handle, "SELECT * FROM t", 2, "table").ok());
    // The alias belongs to area 2; area 3 cannot take it.
    EXPECT_FALSE(driver->open(handle, "SELECT * FROM t", 3, "TABLE").ok());
    // Opening into an occupied area replaces its set.
    ASSERT_TRUE(driver->open(handle, "SELECT 'y' AS a", 2, "other").ok());
    EXPECT_EQ(driver->resultSet("table"), nullptr);
    EXPECT_EQ(driver->resultSet(2)->value("A"), "y");
    driver->closeAll();
    EXPECT_EQ(driver->resultSet(2), nullptr);
    EXPECT_TRUE(driver->disconnect(handle).ok());
}

}  // namespace
}  // namespace sql
