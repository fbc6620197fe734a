// The real picture export tool driven through the scenario runner against
// SQLite databases behind the SQLite ODBC driver registered as "SQL Server".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/kit/testing/scenario_run.h"
#include "platform/os/files.h"
#include "platform/sql/sqlite_source.h"

namespace {

namespace fs = std::filesystem;
using kit::testing::runScenario;
using kit::testing::ScenarioResult;

struct Row {
    std::string f19;
    std::string f11;
    std::optional<std::string> draw;  // nullopt: NULL
};

std::string contents(const fs::path& file) {
    return os::readFile(file.string()).value;
}

// The export list's line for a content (the key, backslash and file name).
std::string line(const std::string& content) {
    return content + std::string(content.size() < 77 ? 77 - content.size() : 0, ' ') + "\r\n";
}

// The end of an export: the last row's progress position, reached at the
// export's last pending-message point, then a pause for the few steps after
// it (the list closed, the end logged), which take no input.
std::string exportEnd(long rows) {
    return "waitfor 30 Form1 ProgressBar1 " + std::to_string(rows) + "\nsleep 300\n";
}

// One export: the connection editor confirmed, the end awaited and the log read.
std::string exportSteps(long rows) {
    return "press Form1 Button1\npress FormConn ButtonOk\n" + exportEnd(rows) +
           "get Form1 Memo2\nget Form1 ProgressBar1\n";
}

class PictureScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        if (sql::test::sqliteOdbcLibrary().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
        odbc = sql::test::registerSqlServerDriver();
        ASSERT_FALSE(folders.root().empty());
        fs::create_directories(work());
        std::ofstream(work() / "picture.ini") << "server=SRV\ncatalog=pics.db\nworkstation=PC7\n";
    }
    fs::path work() const { return fs::path(folders.root()) / "work"; }

    // The table pics (f19, f11, Draw) in pics.db of the working folder.
    void source(const std::vector<Row>& rows, const std::string& name = "pics.db") {
        std::string sqlText =
            "CREATE TABLE pics(id integer, f19 varchar(2), f11 varchar(20), "
            "Draw blob);\n";
        int id = 0;
        for (const Row& r : rows)
            sqlText += "INSERT INTO pics VALUES(" + std::to_string(++id) + ", '" + r.f19 + "', '" +
                       r.f11 + "', " + (r.draw ? sql::test::blobLiteral(*r.draw) : "NULL") + ");\n";
        sql::test::SqliteSource s;
        std::string error;
        ASSERT_TRUE(s.exec(sqlText, &error)) << error;
        fs::copy_file(s.path(), work() / name, fs::copy_options::overwrite_existing);
    }

    ScenarioResult tool(const std::string& scenario) const {
        kit::testing::ScenarioRun r;
        r.program = PICTURE_BINARY;
        r.scenario = "set Form1 Memo1 " + query + "\n" + scenario + "close Form1\n";
        r.workDir = work().string();
        // The log takes the system's time and date formats: Russian ones here.
        r.env = {{"XDG_RUNTIME_DIR", folders.runtimeFolder()},
                 {"ODBCSYSINI", odbc},
                 {"LC_TIME", "ru_RU.UTF-8"},
                 {"TZ", "UTC"}};
        r.timeoutMs = 60000;
        return runScenario(r);
    }

    std::vector<std::string> drawFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(work()))
            if (e.path().filename().string().rfind("draw", 0) == 0)
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string query = "select f19, f11, Draw from pics order by id";
    std::string odbc;
    kit::testing::ScenarioFolders folders{"pc"};
};

const std::regex kLog(
    "value Form1\\.Memo2=(Найдено \\d+ записей\\\\n)?"
    "Выгрузка началась в \\d\\d:\\d\\d:\\d\\d   \\d\\d\\.\\d\\d\\.\\d{4}\\\\n"
    "Выгрузка закончилась в \\d\\d:\\d\\d:\\d\\d   \\d\\d\\.\\d\\d\\.\\d{4}\\\\n"
    "Выгрузка продолжалась: 0ч\\.0мин\\.\\d+сек\\.");

bool logged(const ScenarioResult& r, const std::string& countLine) {
    for (const std::string& l : r.lines)
        if (std::regex_match(l, kLog) && l.find(countLine) != std::string::npos) return true;
    return false;
}

TEST_F(PictureScenario, RowsGiveTheListAndPicturesByteForByte) {
    const std::string gif("GIF89a\x00\x1a\xff\r\n", 11);
    const std::string big(200000, '\x5a');
    source({{"RU", "2001001", gif},
            {"RU", "123456789012", big},
            {"EP", "77  ", std::string()},
            {"US", "5", std::nullopt},
            {"SU", "1234567890123", std::string("\x00", 1)}});
    const ScenarioResult r = tool("windows\n" + exportSteps(5));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_TRUE(r.hasLine("window Form1\tВыгрузка картинок  ---  SRV  pics.db ")) << r.output();
    EXPECT_EQ(r.output().find("box "), std::string::npos) << r.output();
    EXPECT_TRUE(logged(r, "Найдено 5 записей\\n")) << r.output();
    EXPECT_TRUE(r.hasLine("value Form1.ProgressBar1=5")) << r.output();
    EXPECT_EQ(contents(work() / "exchange.idx"),
              line("RU 000002001001\\draw1") + line("RU 123456789012\\draw2") +
                  line("EP 0000000077  \\draw3") + line("US 000000000005\\draw4") +
                  line("SU 1234567890123\\draw5"));
    EXPECT_EQ(drawFiles(), (std::vector<std::string>{"draw1", "draw2", "draw3", "draw4", "draw5"}));
    EXPECT_EQ(contents(work() / "draw1"), gif);
    EXPECT_EQ(contents(work() / "draw2"), big);
    EXPECT_EQ(contents(work() / "draw3"), "");
    EXPECT_EQ(contents(work() / "draw4"), "");
    EXPECT_EQ(contents(work() / "draw5"), std::string("\x00", 1));
}

TEST_F(PictureScenario, NoRowsStillLogsTheRun) {
    source({});
    const ScenarioResult r = tool(exportSteps(0));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_TRUE(logged(r, "Найдено 0 записей\\n")) << r.output();
    EXPECT_EQ(contents(work() / "exchange.idx"), "");
    EXPECT_TRUE(drawFiles().empty());
}

TEST_F(PictureScenario, FromOpeningALineCountsNothing) {
    source({{"RU", "1", std::string("a")}, {"RU", "2", std::string("b")}});
    query = "select f19, f11, Draw\\nfrom pics order by id";
    const ScenarioResult r = tool(exportSteps(2));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_TRUE(logged(r, "value Form1.Memo2=Выгрузка началась")) << r.output();
    EXPECT_EQ(r.output().find("Найдено"), std::string::npos) << r.output();
    EXPECT_EQ(contents(work() / "draw2"), "b");
}

// The count query keeps the ORDER BY of a name that only the full query has:
// the server refuses it, and nothing is written, not even over older files.
TEST_F(PictureScenario, FailingCountWritesNothing) {
    source({{"RU", "1", std::string("a")}});
    std::ofstream(work() / "exchange.idx") << "older";
    query = "select f19, f11, Draw, id as k from pics order by k";
    const ScenarioResult r =
        tool("press Form1 Button1\npress FormConn ButtonOk\nget Form1 Memo2\n");
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_NE(r.output().find("box stop|picture|"), std::string::npos) << r.output();
    EXPECT_NE(r.output().find("k"), std::string::npos) << r.output();
    EXPECT_TRUE(r.hasLine("value Form1.Memo2=")) << r.output();
    EXPECT_EQ(contents(work() / "exchange.idx"), "older");
    EXPECT_TRUE(drawFiles().empty());
}

// The first row's picture file is created before its Draw is read: a query
// without Draw leaves an empty draw1 and an empty list.
TEST_F(PictureScenario, RowWithoutDrawLeavesItsFileEmpty) {
    source({{"RU", "1", std::string("a")}});
    query = "select f19, f11 from pics order by id";
    const ScenarioResult r = tool("press Form1 Button1\npress FormConn ButtonOk\n");
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_TRUE(r.hasLine("box stop|picture|ADOQuery1: поле 'Draw' не найдено")) << r.output();
    EXPECT_EQ(drawFiles(), std::vector<std::string>{"draw1"});
    EXPECT_EQ(contents(work() / "draw1"), "");
    EXPECT_EQ(contents(work() / "exchange.idx"), "");
}

// Every text of the tool's windows fits its control ("Поле запроса:" keeps
// its colon in the form's 8-point font).
TEST_F(PictureScenario, EveryTextFitsItsControl) {
    source({});
    const ScenarioResult r =
        tool("cutoff Form1\npress Form1 Button1\ncutoff FormConn\npress FormConn ButtonCancel\n" +
             exportEnd(0));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(r.output().find("cutoff "), std::string::npos) << r.output();
}

// "Отмена" keeps the string (here the one of picture.ini) and the export goes
// on; a confirmed string to another database is used by the next export.
TEST_F(PictureScenario, CancelKeepsTheStringAndOkChangesIt) {
    source({{"RU", "1", std::string("first")}});
    source({{"RU", "8", std::string("other")}, {"RU", "9", std::string("more")}}, "other.db");
    const ScenarioResult r = tool(
        "press Form1 Button1\nset FormConn EditConn Driver={SQL Server};Database=missing.db;\n"
        "press FormConn ButtonCancel\n" +
        exportEnd(1) +
        "press Form1 Button1\nset FormConn EditConn Driver={SQL Server};Database=other.db;\n"
        "set FormConn EditPwd s3cret;x\npress FormConn ButtonOk\n" +
        exportEnd(2));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(r.output().find("box "), std::string::npos) << r.output();
    EXPECT_EQ(contents(work() / "draw1"), "other");
    EXPECT_EQ(contents(work() / "exchange.idx"),
              line("RU 000000000008\\draw1") + line("RU 000000000009\\draw2"));
    EXPECT_FALSE(fs::exists(work() / "missing.db"));
    EXPECT_EQ(r.output().find("s3cret"), std::string::npos) << r.output();
}

// A second export replaces the list and the pictures of the same numbers;
// higher numbers of the first stay; the bar starts again from 0.
TEST_F(PictureScenario, SecondExportReplaces) {
    source({{"RU", "1", std::string("one")},
            {"RU", "2", std::string("two")},
            {"RU", "3", std::string("three")}});
    const ScenarioResult r =
        tool(exportSteps(3) + "set Form1 Memo1 " + query + " desc limit 2\n" + exportSteps(2));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_TRUE(r.hasLine("value Form1.ProgressBar1=2")) << r.output();
    EXPECT_EQ(contents(work() / "exchange.idx"),
              line("RU 000000000003\\draw1") + line("RU 000000000002\\draw2"));
    EXPECT_EQ(contents(work() / "draw1"), "three");
    EXPECT_EQ(contents(work() / "draw2"), "two");
    EXPECT_EQ(contents(work() / "draw3"), "three");
}

}  // namespace
