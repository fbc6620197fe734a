// The import window of the real builder against SQLite databases reached
// through the SQLite ODBC driver registered as "SQL Server".
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <set>

#include "collection/collection_tables.h"
#include "create/scenario_fixture.h"
#include "platform/sql/sqlite_source.h"
#include "platform/table/table.h"
#include "platform/text/codepage.h"

namespace {

using create::testing::CreateScenario;
using create::testing::fs::path;
using kit::testing::ScenarioResult;

// The source columns with a value of each that fits its staging field.
const std::vector<std::pair<std::string, std::string>> kColumns = {
    {"f01", "12345678"},
    {"f19", "RU"},
    {"f11", "0002000001"},
    {"f13", "C1"},
    {"f40", "20010203"},
    {"f21", "2000123456/12"},
    {"f22", "20000101"},
    {"f30", "RU 99123456"},
    {"f51", "A01B 1/00; A01B 3/00"},
    {"f51_1", "  A01B 1/00 "},
    {"f52", "47/1"},
    {"f54", "Способ ловли рыбы"},
    {"f57", "Реферат про ёлку и Ель"},
    {"f71", "Иванов Иван Иванович"},
    {"f72", "Петров Пётр"},
    {"f54en", "Fishing method"},
    {"f57en", "An abstract"},
    {"f54de", "Fangverfahren"},
    {"f57de", "Zusammenfassung"},
    {"f54fr", "Procede"},
    {"f57fr", "Abrege"},
    {"lang4", "IT"},
    {"f54xx", "Pesca"},
    {"f57xx", "Riassunto"},
    {"f98", "Адрес для переписки"},
    {"f99", "Опубликовано 10.01.2001"},
    {"d", "X"},
};

// Staging field of each source column.
const std::map<std::string, std::string> kFieldOf = {
    {"f01", "F01"},    {"f19", "F19"},     {"f11", "F11"},     {"f13", "F13"},
    {"f40", "F40"},    {"f21", "F21"},     {"f22", "F22"},     {"f30", "F30"},
    {"f51", "F51"},    {"f51_1", "F51_1"}, {"f52", "F52"},     {"f54", "F54"},
    {"f57", "F57"},    {"f71", "F71"},     {"f72", "F72"},     {"f54en", "EN54"},
    {"f57en", "EN57"}, {"f54de", "DE54"},  {"f57de", "DE57"},  {"f54fr", "FR54"},
    {"f57fr", "FR57"}, {"lang4", "LANG4"}, {"f54xx", "L4_54"}, {"f57xx", "L4_57"},
    {"f98", "F98"},    {"f99", "F99"},     {"d", "D"},
};

// Wraps the value in single quotes and doubles each quote inside, so "it's" becomes 'it''s' and
// any test value can go into an INSERT as one literal.
std::string sqlLiteral(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// CREATE TABLE with every column varchar(4000) unless retyped; `omit` left out.
// `rows` rows of kColumns' values, each f11 numbered from 1.
std::string tableSql(const std::string& name, int rows,
                     const std::map<std::string, std::string>& retype = {},
                     const std::set<std::string>& omit = {},
                     const std::map<std::string, std::string>& values = {}) {
    // The separator first starts empty and becomes ", " after the first column kept. The column
    // list in names therefore matches the column order of every VALUES list built below, including
    // when omit drops columns.
    std::string create = "CREATE TABLE " + name + "(";
    std::string names, first = "";
    for (const auto& [c, v] : kColumns) {
        if (omit.count(c)) continue;
        const auto t = retype.find(c);
        create += first + c + " " + (t == retype.end() ? "varchar(4000)" : t->second);
        names += first + c;
        first = ", ";
    }
    std::string text = create + ");\n";
    for (int r = 1; r <= rows; ++r) {
        std::string vals, sep;
        for (const auto& [c, v] : kColumns) {
            if (omit.count(c)) continue;
            const auto given = values.find(c);
            std::string value = given != values.end() ? given->second : v;
            // f11 is replaced by the row number whatever value was given or defaulted. For
            // example, the second row of any table carries f11 "2", which lets imported records be
            // matched to their source rows.
            if (c == "f11") value = std::to_string(r);
            vals += sep + sqlLiteral(value);
            sep = ", ";
        }
        text += "INSERT INTO " + name + "(" + names + ") VALUES(" + vals + ");\n";
    }
    return text;
}

class ImportScenario : public CreateScenario {
  protected:
    void SetUp() override {
        CreateScenario::SetUp();
        // The skip happens before the driver is registered or the folder is changed. old then
        // stays empty, so TearDown leaves the current folder alone.
        if (sql::test::sqliteOdbcLibrary().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
        odbc = sql::test::registerSqlServerDriver();
        old = std::filesystem::current_path();
        // The builder, the source databases and staging() all work relative to the current folder.
        // That is why the source files are written into work() and sp1.dbf is opened by a bare
        // name.
        std::filesystem::current_path(work());
        ASSERT_TRUE(collection::CRBASE1(collection::kCollectionKind));
        settings("sqlserver=SRV1\nsqlserver=SRV2\n");
    }
    void TearDown() override {
        if (!old.empty()) std::filesystem::current_path(old);
        CreateScenario::TearDown();
    }
    // A SQLite database file in the working folder under the database name.
    void source(const std::string& database, const std::string& sqlText) {
        // The SQL runs against the SqliteSource's own file, which is then copied under the
        // database name with overwriting. A second call with the same name therefore replaces the
        // whole database rather than adding tables.
        sql::test::SqliteSource s;
        std::string error;
        ASSERT_TRUE(s.exec(sqlText, &error)) << error;
        std::filesystem::copy_file(s.path(), work() / database,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void settings(const std::string& text) { std::ofstream(work() / "create.ini") << text; }

    ScenarioResult builder(const std::string& scenario,
                           std::vector<std::pair<std::string, std::string>> env = {}) {
        // Each run gets ODBCSYSINI pointing at the registered driver and StepAPI=1 as a driver
        // attribute, on top of any variables the test passes.
        env.emplace_back("ODBCSYSINI", odbc);
        env.emplace_back("CREATE_TEST_ODBC_ATTRIBUTES", "StepAPI=1");
        return runScenario(run(scenario, std::move(env)));
    }
    // Every staging record as field -> trimmed value.
    std::vector<std::map<std::string, std::string>> staging() {
        std::vector<std::map<std::string, std::string>> out;
        auto t = table::Table::open("sp1.dbf");
        if (!t) return out;
        // Reads every field named in kFieldOf for each record, in table order, trimmed and
        // converted from code page 1251 to UTF-8. A missing sp1.dbf yields no records rather than
        // a failure.
        for ((*t)->goTop(); !(*t)->eof(); (*t)->skip(1)) {
            std::map<std::string, std::string> rec;
            for (const auto& [c, f] : kFieldOf) rec[f] = text::cp1251ToUtf8(*(*t)->getTrimmed(f));
            out.push_back(rec);
        }
        return out;
    }

    std::string odbc;
    path old;
};

// Connects, imports the tables in order from the database, disconnects and
// closes, each import awaited by its end text.
std::string importScript(const std::string& database, const std::vector<std::string>& tables,
                         const std::vector<long>& totals) {
    // Each import waits for its end text with the running total, not the table's own count. For
    // example, importing sep22 with 25 rows after sep11 with 30 waits for "Всего строк 55".
    std::string s = "press Win_A Button_a02\nset Win1 cmb_2 " + database +
                    "\npress Win1 btnButton1\nwaitfor 10 Win1 btnButton1 Подключено\n";
    for (std::size_t i = 0; i < tables.size(); ++i)
        s += "set Win1 cmb_3 " + tables[i] + "\npress Win1 btnButton2\nwaitfor 20 Win1 LABEL_D6 " +
             "Всего строк " + std::to_string(totals[i]) + ". Импорт файла закончен.\n";
    return s +
           "press Win1 btnButton3\nwaitfor 10 Win1 btnButton1 Подключиться\n"
           "press Win1 btnButton4\nclose Win_A\n";
}

// Each case puts a table in a database whose name selects an import profile, then checks the
// second staged record field by field. Columns that are omitted or retyped, and fields a profile
// does not fill, are expected empty; all other fields hold kColumns' value.
TEST_F(ImportScenario, EachProfileFillsItsFields) {
    const std::set<std::string> n2013NotFilled = {"EN54", "EN57",  "DE54",  "DE57", "FR54",
                                                  "FR57", "LANG4", "L4_54", "L4_57"};
    struct Case {
        const char* database;
        const char* table;
        std::map<std::string, std::string> retype;
        std::set<std::string> omit;
        std::set<std::string> empty;  // staging fields left empty
        const char* firstClass;
        std::map<std::string, std::string> values{};  // in place of kColumns' values
    } const cases[] = {
        {"vrem", "sep11", {}, {}, {}, "A01B 1/00"},
        {"vrem2",
         "sep22b",
         {{"f11", "integer"}, {"f40", "date"}, {"f57", "text"}},
         {"f99", "lang4"},
         {"F11", "F40", "F57", "F99", "LANG4"},
         "A01B 1/00"},
        {"norv", "sep22", {}, {}, {}, "  A01B 1/00"},
        {"n2013", "sep33", {}, {}, n2013NotFilled, "  A01B 1/00"},
        {"n2013",
         "sep33b",
         {{"f71", "integer"}},
         {"f72"},
         n2013NotFilled,
         "  A01B 1/00",
         {{"f71", "7"}}},
    };
    // CRBASE1 is run before each case so the staging table starts empty. The two records checked
    // afterwards are then only this case's rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_TRUE(collection::CRBASE1(collection::kCollectionKind));
        source(c.database, tableSql(c.table, 2, c.retype, c.omit, c.values));
        const ScenarioResult res = builder(importScript(c.database, {c.table}, {2}));
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        const auto records = staging();
        ASSERT_EQ(records.size(), 2u);
        std::set<std::string> empty = c.empty;
        // When f72 is omitted, F72 is expected empty as well, though no case lists it among its
        // empty fields.
        if (c.omit.count("f72")) empty.insert("F72");
        for (const auto& [column, value] : kColumns) {
            const std::string& field = kFieldOf.at(column);
            std::string expected = empty.count(field) ? "" : value;
            // A value given by the case wins even over an empty expectation. In sep33b, f71 is
            // retyped integer and given "7", and F71 must read "7".
            if (c.values.count(column)) expected = c.values.at(column);
            // F51_1 depends on the profile. From the source value with spaces on both sides, the
            // vrem profiles keep "A01B 1/00", while norv and n2013 keep the two leading spaces;
            // the trailing space is removed by the trim in staging().
            if (field == "F51_1" && !expected.empty()) expected = c.firstClass;
            // F11 is "2" because records[1] is the second row, whose f11 tableSql set to its row
            // number.
            if (field == "F11" && !expected.empty()) expected = "2";

            EXPECT_EQ(records[1].at(field), expected) << field;
        }
    }
}

// Two tables imported in one connection are appended one after the other. F11 runs 1 to 30 and
// then restarts at 1 for the 25 rows of sep22, giving 55 records. Over-long values are cut to
// their field's width.
TEST_F(ImportScenario, TwoImportsCountOnAndLongValuesAreCut) {
    std::string names;
    for (int i = 0; i < 2100; ++i) names += "Я";
    source("vrem",
           tableSql("sep11", 30) +
               tableSql("sep22", 25, {}, {}, {{"f71", names}, {"f51_1", "A01B 1/00 1234567890"}}));
    const ScenarioResult res = builder(importScript("vrem", {"sep11", "sep22"}, {30, 55}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    const auto records = staging();
    ASSERT_EQ(records.size(), 55u);
    EXPECT_EQ(records[29].at("F11"), "30");
    EXPECT_EQ(records[30].at("F11"), "1");
    EXPECT_EQ(records[54].at("F11"), "25");
    EXPECT_EQ(records[0].at("F54"), "Способ ловли рыбы");         // Cyrillic intact
    // Each Cyrillic letter is two bytes in UTF-8, so the first 2000 letters are the first 4000
    // bytes of names.
    EXPECT_EQ(records[54].at("F71"), names.substr(0, 2000 * 2));  // 2000 letters
    EXPECT_EQ(records[54].at("F51_1"), "A01B 1/00 12345678");     // 18 characters
}

TEST_F(ImportScenario, EmptyTableAndNoProfileAppendNothing) {
    source("vrem", tableSql("sep11", 0));
    std::filesystem::copy_file(work() / "vrem", work() / "VREM");
    // An empty table still ends with its end text and a total of 0.
    const ScenarioResult empty = builder(importScript("vrem", {"sep11"}, {0}));
    ASSERT_EQ(empty.exitCode, 0) << empty.stdoutText << empty.stderrText;
    source("VREM", tableSql("sep11", 3));
    // The same table, now with three rows, under the name VREM appends nothing: a total of 0 and
    // an empty staging table after both runs.
    const ScenarioResult none = builder(importScript("VREM", {"sep11"}, {0}));
    ASSERT_EQ(none.exitCode, 0) << none.stdoutText << none.stderrText;
    EXPECT_TRUE(staging().empty());
}

// A database path in a folder that does not exist is refused with a stop box naming it and the
// default server SRV1. The connect button must read "Подключиться" again, so the window stays
// usable for another attempt.
TEST_F(ImportScenario, RefusedConnectionLeavesTheWindowDisconnected) {
    const ScenarioResult res = builder(
        "press Win_A Button_a02\nset Win1 cmb_2 nofolder/vrem\npress Win1 btnButton1\n"
        "get Win1 btnButton1\npress Win1 btnButton4\nclose Win_A\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(
        res.hasLine("box stop||Не могу подключиться к базе 'nofolder/vrem' на сервере 'SRV1'"))
        << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win1.btnButton1=Подключиться")) << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win1\tИмпорт из базы SQL"));
}

// Table names carrying statement separators, a bracket and a comment, plus a name that does not
// exist, must each be refused as a single table name. Nothing is staged, and both source tables
// still exist afterwards.
TEST_F(ImportScenario, ATableNameReachesTheServerAsOneIdentifier) {
    source("vrem", tableSql("sep11", 2) + tableSql("sep22", 2));
    const char* const names[] = {"sep11; DROP TABLE sep22", "sep11]; DROP TABLE sep22; --",
                                 "nosuch"};
    // No database is chosen before connecting, so the default in cmb_2 is used; the boxes below
    // show it as vrem.
    std::string s =
        "press Win_A Button_a02\npress Win1 btnButton1\n"
        "waitfor 10 Win1 btnButton1 Подключено\n";
    for (const char* name : names)
        s += std::string("set Win1 cmb_3 ") + name + "\npress Win1 btnButton2\n";
    s += "press Win1 btnButton3\nwaitfor 10 Win1 btnButton1 Подключиться\npress Win1 "
         "btnButton4\nclose Win_A\n";
    const ScenarioResult res = builder(s);
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    // Each box quotes the whole name after "vrem..", showing that the name reached the server
    // unsplit.
    for (const char* name : names)
        EXPECT_TRUE(res.hasLine(std::string("box info||Не удается открыть таблицу 'vrem..") + name +
                                "' на сервере 'SRV1'."))
            << name << "\n"
            << res.stdoutText;
    EXPECT_TRUE(staging().empty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((work() / "vrem").c_str(), &db), SQLITE_OK);
    int tables = 0;
    // The callback stores the single count that the query returns, so tables ends as the number of
    // the two source tables still present.
    sqlite3_exec(
        db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('sep11','sep22')",
        [](void* n, int, char** v, char**) {
            *static_cast<int*>(n) = std::atoi(v[0]);
            return 0;
        },
        &tables, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(tables, 2);
}

// A table named with its schema, as sites name them ("dbo.sep11" at SQL
// Server; "main" is SQLite's schema), reaches the table itself.
TEST_F(ImportScenario, ATableNamedWithItsSchema) {
    // The database's own schema prefix "main." must resolve to sep11 and import both of its rows.
    source("vrem", tableSql("sep11", 2));
    const ScenarioResult res = builder(importScript("vrem", {"main.sep11"}, {2}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(staging().size(), 2u) << res.stdoutText;
}

// While Win1 is open, both closing it and closing the main window are refused. After btnButton4,
// the final close of Win_A succeeds, and Win1 appears in only the first of the two window
// listings.
TEST_F(ImportScenario, ClosingIsRefusedWhileTheWindowIsOpen) {
    const ScenarioResult res = builder(
        "press Win_A Button_a02\nclose Win1\nclose Win_A\nwindows\npress Win1 btnButton4\n"
        "windows\nclose Win_A\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    int refusals = 0;
    for (const auto& line : res.lines)
        if (line.find("Закрытие не допускается") != std::string::npos) ++refusals;
    EXPECT_EQ(refusals, 2) << res.stdoutText;
    const int first = res.indexOf("window Win1\tИмпорт из базы SQL");
    ASSERT_GE(first, 0) << res.stdoutText;
    EXPECT_EQ(std::count(res.lines.begin(), res.lines.end(), "window Win1\tИмпорт из базы SQL"), 1);
}

// The wait text shows only when the default server matches the configured slow server, as SLOW-1
// does for slowserver=SLOW. The label is read once right after the disconnect and once after it
// has cleared. A default FAST, or an empty slowserver, shows no text at any point.
TEST_F(ImportScenario, DisconnectingFromTheSlowServerWaits) {
    struct Case {
        const char* settings;
        const char* during;
    } const cases[] = {
        {"sqlserver=SLOW-1\nsqlserver=b\nslowserver=SLOW\n", "Подождите, отключаюсь..."},
        {"sqlserver=FAST\nslowserver=SLOW\n", ""},
        {"sqlserver=SLOW\nslowserver=\n", ""},
    };
    source("vrem", tableSql("sep11", 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        settings(c.settings);
        const ScenarioResult res = builder(
            "press Win_A Button_a02\npress Win1 btnButton1\n"
            "waitfor 10 Win1 btnButton1 Подключено\npress Win1 btnButton3\nget Win1 labLabel6\n"
            "sleep 2500\nget Win1 labLabel6\nget Win1 btnButton1\npress Win1 btnButton4\n"
            "close Win_A\n",
            {{"CREATE_TEST_DISCONNECT_WAIT_MS", "1000"}});
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        std::vector<std::string> label;
        const std::string prefix = "value Win1.labLabel6=";
        for (const auto& line : res.lines)
            if (line.rfind(prefix, 0) == 0) label.push_back(line.substr(prefix.size()));
        EXPECT_EQ(label, (std::vector<std::string>{c.during, ""})) << res.stdoutText;
        EXPECT_TRUE(res.hasLine("value Win1.btnButton1=Подключиться"));
    }
}

}  // namespace

namespace {

// In the norv profile, a missing column that is copied without a test ends the run with exit code
// 1. A Program Error box names the column, and no staging record is written.
TEST_F(ImportScenario, AColumnCopiedWithoutATestMissingEndsThroughTheErrorHandler) {
    source("norv", tableSql("sep22", 2, {}, {"f54en"}));
    const ScenarioResult res = builder(importScript("norv", {"sep22"}, {0}));
    EXPECT_EQ(res.exitCode, 1) << res.stdoutText;
    bool reported = false;
    for (const auto& line : res.lines)
        reported |= line.rfind("box stop|Program Error|", 0) == 0 &&
                    line.find("f54en") != std::string::npos;
    EXPECT_TRUE(reported) << res.stdoutText;
    EXPECT_TRUE(staging().empty());
}

TEST_F(ImportScenario, AnUnreadableSettingsFileOpensNoWindow) {
    settings("sqlserver=SRV1\nsqlpassword=clear-text\n");
    const ScenarioResult res = builder("press Win_A Button_a02\nwindows\nclose Win_A\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine(
        "box stop|Ошибка|create.ini, строка 2: пароль должен начинаться с b64: и быть записан в "
        "base64."))
        << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win1\tИмпорт из базы SQL"));
}

// Passwords in a file that others may read are refused, with the fix; the
// same file readable by its owner alone opens the window.
TEST_F(ImportScenario, PasswordsReadableByOthersAreRefused) {
    settings("sqlserver=SRV1\nsqlpassword=b64:c2VjcmV0\n");
    const std::string file = (work() / "create.ini").string();
    const std::string script = "press Win_A Button_a02\nwindows\nclose Win_A\n";
    // Mode 0644 lets group and others read the file. The refusal names the absolute path and the
    // chmod command, and the decoded password appears in no output stream.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    ScenarioResult res = builder(script);
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine("box stop|Ошибка|Файл " + file +
                            " хранит пароли и доступен для чтения другим пользователям.\\n"
                            "Закройте им доступ командой «chmod 600 " +
                            file + "»."))
        << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win1\tИмпорт из базы SQL"));
    EXPECT_EQ((res.output() + res.stdoutText + res.stderrText).find("secret"), std::string::npos);

    // Mode 0600 makes the same file readable by its owner alone, so the window opens.
    std::filesystem::permissions(file, std::filesystem::perms(0600));
    res = builder("press Win_A Button_a02\nwindows\npress Win1 btnButton4\nclose Win_A\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine("window Win1\tИмпорт из базы SQL")) << res.stdoutText;
}

// Another step's window could not be closed while the import window is open,
// and the import window would take no input beneath it: no step starts then.
TEST_F(ImportScenario, OtherStepsWaitForTheImportWindow) {
    // Button_a12 pressed while the import window is open is refused with a box, and no window of
    // its own appears. Once the import window is closed, Button_a01 opens Win_cr as usual.
    const ScenarioResult res = builder(
        "press Win_A Button_a02\npress Win_A Button_a12\nwindows\npress Win1 btnButton4\n"
        "press Win_A Button_a01\nwindows\nclose Win_cr\nclose Win_A\n");
    ASSERT_EQ(res.exitCode, 0) << ::testing::PrintToString(res.lines);
    EXPECT_TRUE(
        res.hasLine("box stop|Ошибка|Идет импорт из базы SQL. Закройте окно импорта, "
                    "затем начните другую операцию."))
        << ::testing::PrintToString(res.lines);
    std::vector<std::string> windows;
    for (const auto& line : res.lines)
        if (line.rfind("window Win", 0) == 0) windows.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(windows, (std::vector<std::string>{"window Win_A", "window Win1", "window Win_A",
                                                 "window Win_cr"}))
        << ::testing::PrintToString(res.lines);
}

// A second press of Button_a02 brings the existing window forward instead of opening another. The
// table typed into cmb_3 therefore survives.
TEST_F(ImportScenario, ASecondPressRaisesTheOpenWindow) {
    const ScenarioResult res = builder(
        "press Win_A Button_a02\nset Win1 cmb_3 sep22\npress Win_A Button_a02\nwindows\n"
        "get Win1 cmb_3\npress Win1 btnButton4\nclose Win_A\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(std::count(res.lines.begin(), res.lines.end(), "window Win1\tИмпорт из базы SQL"), 1);
    EXPECT_TRUE(res.hasLine("value Win1.cmb_3=sep22")) << res.stdoutText;
}

}  // namespace
