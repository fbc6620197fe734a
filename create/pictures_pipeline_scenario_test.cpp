// Pictures from the maker's database to the end user's card: the real picture
// export tool writes a three-row source into a built collection's folder, the
// real builder renames and loads the pictures and delivers the programs, and
// the real search program shows a card whose picture is the row's bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "collection/picture_memo.h"
#include "create/collection_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/sql/sqlite_source.h"
#include "platform/table/table.h"

namespace {

namespace fs = std::filesystem;
using create::testing::appendDocument;
using create::testing::contents;
using create::testing::CreateScenario;
using create::testing::makeCollection;
using create::testing::operationSteps;
using kit::testing::runScenario;
using kit::testing::ScenarioResult;

// One source row: the country and number that identify the document both in the collection and in
// the SQL table, and the picture's raw bytes.
struct Document {
    std::string country;
    std::string number;
    std::string picture;
};

// Each string is given its length, 10, because the bytes include zeros that would end a plain
// literal early.
const std::vector<Document> kDocuments = {
    {"RU", "2001001", std::string("GIF89a\x00\x1a\x00;", 10)},
    {"RU", "2001002", std::string("GIF89a\x1a\x1a\xff;", 10)},
    {"SU", "100200", std::string("GIF87a\x00\x00\r\n", 10)},
};

class PicturePipeline : public CreateScenario {
  protected:
    // With no SQLite ODBC driver the test is skipped; otherwise the folder from
    // registerSqlServerDriver is kept for ODBCSYSINI.
    void SetUp() override {
        CreateScenario::SetUp();
        if (sql::test::sqliteOdbcLibrary().empty()) GTEST_SKIP() << "no SQLite ODBC driver";
        odbc = sql::test::registerSqlServerDriver();
    }
    // Runs the given binary under the scenario runner, with the test's ODBC setup and a window
    // wait of 5000 ms added to the caller's environment.
    ScenarioResult program(const char* binary, const std::string& scenario,
                           std::vector<std::pair<std::string, std::string>> env = {}) const {
        kit::testing::ScenarioRun r = run(scenario, std::move(env));
        r.program = binary;
        r.env.emplace_back("ODBCSYSINI", odbc);
        r.env.emplace_back("KIT_SCENARIO_WINDOW_WAIT_MS", "5000");
        return runScenario(r);
    }
    std::string odbc;
};

TEST_F(PicturePipeline, ExportedPicturesReachTheCard) {
    makeCollection(work());
    // The documents are appended to the collection and inserted into pics in the same order, so
    // record n of base.db1 matches kDocuments[n-1].
    std::string sqlText = "CREATE TABLE pics(f19 varchar(2), f11 varchar(20), Draw blob);\n";
    for (const Document& d : kDocuments) {
        appendDocument(work(), d.country, d.number, "t");
        sqlText += "INSERT INTO pics VALUES('" + d.country + "', '" + d.number + "', " +
                   sql::test::blobLiteral(d.picture) + ");\n";
    }
    {
        sql::test::SqliteSource source;
        std::string error;
        ASSERT_TRUE(source.exec(sqlText, &error)) << error;
        // The database is copied while the source object is still alive; picture.ini names the
        // copy as the catalog.
        fs::copy_file(source.path(), work() / "pics.db");
    }
    std::ofstream(work() / "picture.ini") << "server=SRV\ncatalog=pics.db\n";

    // The export tool runs the query typed into Memo1 and confirms the connection. It is done when
    // ProgressBar1 reaches 3, one step per row.
    const ScenarioResult exported =
        program(PICTURE_BINARY,
                "set Form1 Memo1 select * from pics\npress Form1 Button1\n"
                "press FormConn ButtonOk\nwaitfor 30 Form1 ProgressBar1 3\n"
                "close Form1\n");
    ASSERT_EQ(exported.exitCode, 0) << exported.output() << exported.stderrText;

    // The builder renames, loads pictures, makes catalogues and builds indexes, with a 60 s wait
    // for indexing. Setting CREATE_TEST_INDEX_WAIT_MS to 0 keeps that wait short. It then presses
    // the remaining buttons in this order.
    const ScenarioResult built = program(
        CREATE_BINARY,
        operationSteps("Button_a07", "Всего переименовано файлов 3. Переименование завершено.") +
            operationSteps("Button_a08", "Всего добавлено файлов 3. Добавление завершено.") +
            operationSteps("Button_a11", "Справочники созданы.") +
            operationSteps("Button_a12", "Индексация завершена.", 60) +
            "press Win_A Button_b04\npress Win_cr Button_cr1\npress Win_A Button_b16\n"
            "close Win_A\n",
        {{"CREATE_TEST_INDEX_WAIT_MS", "0"}});
    ASSERT_EQ(built.exitCode, 0) << built.output() << built.stderrText;
    // Any box at all fails the run, so no step may stop or warn.
    EXPECT_EQ(built.output().find("box "), std::string::npos) << built.output();

    std::map<std::string, std::string> pictureOf;
    {
        auto documents = table::Table::open((work() / "base.db1").string());
        ASSERT_TRUE(documents) << documents.status().message();
        for (std::uint32_t n = 1; n <= kDocuments.size(); ++n) {
            (*documents)->goTo(n);
            const Document& d = kDocuments[n - 1];
            // The DRAW memo must hold exactly MASKBINDATA of the row's bytes, and TYPE_DRAW must
            // say gif.
            EXPECT_TRUE(*(*documents)->getMemo("DRAW") == collection::MASKBINDATA(d.picture)) << n;
            EXPECT_EQ(*(*documents)->getTrimmed("TYPE_DRAW"), "gif") << n;
            pictureOf[d.country + " " + d.number] = d.picture;
        }
        auto header = table::Table::open((work() / "base.set").string());
        ASSERT_TRUE(header) << header.status().message();
        ASSERT_TRUE((*header)->setLogical("L_ISLB", true));  // the list shown at start
    }

    // The card's picture lives while the search program runs.
    fs::remove(work() / "docview");
    fs::copy_file(STANDIN_VIEWER, work() / "docview");
    std::string card;
    // Polls every 20 ms for up to 30 s and keeps the first non-empty contents of draw_1.gif. The
    // file is read while the search program is still running, because it only lives that long.
    std::thread watcher([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (card.empty() && std::chrono::steady_clock::now() < until) {
            if (fs::exists(work() / "draw_1.gif")) card = contents(work() / "draw_1.gif");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const ScenarioResult searched =
        program(ARV3_BINARY, "select Win_1 Grid_1 1\nsleep 2500\nclose Win_1\n");
    // Joined before card is read, so the thread's write is visible here.
    watcher.join();
    ASSERT_EQ(searched.exitCode, 0) << searched.output() << searched.stderrText;
    std::ifstream log(work() / "viewers.log");
    std::string first;
    std::getline(log, first);
    ASSERT_EQ(first.rfind("start ", 0), 0u) << first;
    // The key is the text between "start " (6 characters) and the last space; "start RU 2001001 x"
    // gives "RU 2001001".
    const std::string key = first.substr(6, first.rfind(' ') - 6);
    ASSERT_TRUE(pictureOf.count(key)) << first;
    // The card is matched against whichever document the log names, not assumed to be the first
    // record.
    EXPECT_TRUE(card == pictureOf.at(key)) << key;
}

}  // namespace
