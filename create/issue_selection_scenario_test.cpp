// Subsets by issue through the real builder: ticks in win_1, "Создание базы",
// and the subset tables against their sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "collection/structures.h"
#include "create/document_rows_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/table/table.h"

namespace {

namespace fs = std::filesystem;
using create::testing::CreateScenario;
using create::testing::Row;
using create::testing::writeCollection;
using kit::testing::ScenarioResult;

// A document numbered `number` with its first IPC code, and its twin.
Row issueDocument(const std::string& number, const std::string& ipc, bool deleted = false) {
    // Besides its number, title and first IPC code, each document gets a 3000-character F57 ending
    // in its number and fixed D and TYPE_DRAW values; `deleted` sets its deletion mark.
    return {{{"F11", number},
             {"F19", "RU"},
             {"F51_1", ipc},
             {"F54", "title " + number},
             {"F57", std::string(3000, 'a') + number},
             {"D", "x"},
             {"TYPE_DRAW", "gif"}},
            deleted};
}
Row issueTwin(const std::string& number, bool deleted = false) {
    // The twin's titles carry the document number, so a subset twin can be matched against its
    // document by position.
    return {{{"F54R", "TITLE " + number}, {"F71R", "APPLICANT " + number}}, deleted};
}

// The trimmed values of one field, record by record.
std::vector<std::string> column(const fs::path& path, const char* field) {
    // Opens the table shared and read-only and reads from record 1 to end of file. When the table
    // cannot be opened it records a failed expectation and returns an empty list.
    std::vector<std::string> values;
    auto t = table::Table::open(path.string(), {table::Share::Shared, table::Access::ReadOnly});
    EXPECT_TRUE(t) << path << ": " << t.status().message();
    if (!t) return values;
    for ((*t)->goTo(1); !(*t)->eof(); (void)(*t)->skip(1))
        values.push_back(*(*t)->getTrimmed(field));
    return values;
}

std::string open() {
    // Presses Button_b13 in the main window, which runs VYPUSK.
    return "press Win_A Button_b13\n";
}
// Ticks a row the one way or the other.
std::string space(int row) {
    // Selecting the row first makes Space act on it; pressed again on a ticked row, it clears the
    // tick.
    return "select win_1 obrw " + std::to_string(row) + "\nkey win_1 Space\n";
}
std::string dblclick(int row) {
    return "dblclick win_1 obrw " + std::to_string(row) + "\n";
}
// Presses "Создание базы", which runs CREATEVYP1.
std::string build() {
    return "press win_1 Btn_1\n";
}
// Closing both windows ends the builder run.
const char* const kEnd = "close win_1\nclose Win_A\n";

class IssueScenario : public CreateScenario {
  protected:
    fs::path subset() const { return work() / "base2.db1"; }
    fs::path subsetTwins() const { return work() / "base2.db2"; }
    // Runs one scenario in a builder process and expects exit code 0, printing both outputs when
    // it is not.
    ScenarioResult runOk(const std::string& scenario) {
        ScenarioResult res = runScenario(run(scenario));
        EXPECT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        return res;
    }
};

TEST_F(IssueScenario, FirstIpcCodesAgainstTickedIssues) {
    writeCollection(
        work(),
        {issueDocument("1", "A01B 1/00"), issueDocument("2", "F42B21/00"), issueDocument("3", ""),
         issueDocument("4", "F42B 10/00"), issueDocument("5", "F42B10/00")},
        {issueTwin("1"), issueTwin("2"), issueTwin("3"), issueTwin("4"), issueTwin("5")});
    // Each case is one builder run on the same collection. `copied` lists the F11 of the subset
    // records in order, and its size is the number in the info box. For example, ticking issues 1
    // and 113 copies document 1 twice, because both issues list A01B in the code table.
    const struct {
        std::string ticks;
        std::vector<std::string> copied;
    } cases[] = {
        // The grid has the focus and stands on row 1 when the window opens.
        {"key win_1 Space\n", {"1"}},
        {space(1) + dblclick(113), {"1", "1"}},
        // Containment anywhere: B21 of issue 15 is inside F42B21/00.
        {dblclick(15), {"2"}},
        // Issue 114's codes hold no blank: F42B10/00 misses "F42B 10/00".
        {space(114), {"2", "5"}},
        {"", {}},
    };
    // Each run starts from a reopened, cleared list, so the ticks of one case do not carry into
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        const ScenarioResult res = runOk(open() + c.ticks + build() + kEnd);
        EXPECT_TRUE(res.hasLine("box info||Найдено " + std::to_string(c.copied.size())))
            << res.stdoutText;
        EXPECT_EQ(column(subset(), "F11"), c.copied);
        std::vector<std::string> titles;
        // The twins must come in the same order as their documents, each with its own upper-case
        // title.
        for (const auto& n : c.copied) titles.push_back("TITLE " + n);
        EXPECT_EQ(column(subsetTwins(), "F54R"), titles);
    }
}

TEST_F(IssueScenario, CopiesAreTheirSourcesBesideTheIssueTables) {
    // The length is given so the whole literal, including its non-text bytes, becomes the picture
    // memo.
    const std::string picture("GIF89a\x01\x02 picture bytes", 23);
    writeCollection(
        work(),
        {issueDocument("1", "A01B 1/00"), issueDocument("2", "F42B21/00"),
         issueDocument("3", "B21D 5/00", true), issueDocument("4", "H04N 5/00"),
         issueDocument("5", "A01N 25/00")},
        {issueTwin("1"), issueTwin("2"), issueTwin("3", true), issueTwin("4"), issueTwin("5")});
    {
        // The memo is written to document 1 and the table closes at the end of the block, before
        // the builder opens it.
        auto db1 = table::Table::open((work() / "base.db1").string());
        ASSERT_TRUE(db1);
        (*db1)->goTo(1);
        ASSERT_TRUE((*db1)->setMemo("DRAW", picture));
    }
    const ScenarioResult res =
        runOk(open() + space(1) + dblclick(15) + space(113) + build() + kEnd);
    EXPECT_TRUE(res.hasLine("box info||Найдено 5")) << res.stdoutText;
    // The run also leaves both issue tables in temp.
    EXPECT_TRUE(fs::is_regular_file(work() / "temp" / "vyp.dbf"));
    EXPECT_TRUE(fs::is_regular_file(work() / "temp" / "mpk.dbf"));

    // Codes in list order (issue 1, 15, 113) against records in record order.
    const std::uint32_t sources[] = {1, 1, 2, 3, 5};
    auto db1 = table::Table::open((work() / "base.db1").string());
    auto db2 = table::Table::open((work() / "base.db2").string());
    auto sub1 = table::Table::open(subset().string());
    auto sub2 = table::Table::open(subsetTwins().string());
    ASSERT_TRUE(db1 && db2 && sub1 && sub2);
    ASSERT_EQ((*sub1)->recordCount(), 5u);
    ASSERT_EQ((*sub2)->recordCount(), 5u);
    for (std::uint32_t n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const std::uint32_t from = sources[n - 1];
        (*db1)->goTo(from);
        (*db2)->goTo(from);
        (*sub1)->goTo(n);
        (*sub2)->goTo(n);
        // Every field of the record layout is compared, memo fields through getMemo and the others
        // as strings.
        for (const auto& f : collection::kDocumentRecord) {
            if (f.type == collection::FieldType::Memo)
                EXPECT_EQ(*(*sub1)->getMemo(f.name), *(*db1)->getMemo(f.name));
            else
                EXPECT_EQ(*(*sub1)->getString(f.name), *(*db1)->getString(f.name)) << f.name;
        }
        for (const auto& f : collection::kUpperCaseRecord)
            EXPECT_EQ(*(*sub2)->getString(f.name), *(*db2)->getString(f.name)) << f.name;
        // The copies carry no deletion mark, not even that of document 3.
        EXPECT_FALSE(*(*sub1)->deleted());
        EXPECT_FALSE(*(*sub2)->deleted());
    }
    (*sub1)->goTo(2);
    // Subset record 2 is a copy of document 1, so it holds the picture written above byte for
    // byte.
    EXPECT_EQ(*(*sub1)->getMemo("DRAW"), picture);
    // The tables are closed before the next builder run opens them.
    for (auto* t : {&db1, &db2, &sub1, &sub2}) (*t)->reset();

    // Once the import window has switched hiding on, document 3 takes no part.
    create::testing::writeTable(work() / "sp1.dbf", collection::kDocumentRecord, {});
    const ScenarioResult hidden = runOk("press Win_A Button_a02\npress Win1 btnButton4\n" + open() +
                                        space(1) + dblclick(15) + space(113) + build() + kEnd);
    EXPECT_TRUE(hidden.hasLine("box info||Найдено 4")) << hidden.stdoutText;
    // The deleted document 3 drops out, and the other copies keep their order.
    EXPECT_EQ(column(subset(), "F11"), (std::vector<std::string>{"1", "1", "2", "5"}));
}

std::string runPython(const std::string& script, const fs::path& file) {
    // Writes the script beside the table file, runs it with that file as its argument, collects
    // all its standard output and removes the script again.
    const fs::path py = file.parent_path() / "read.py";
    FILE* out = std::fopen(py.c_str(), "w");
    std::fputs(script.c_str(), out);
    std::fclose(out);
    std::string text;
    FILE* pipe = ::popen(("/usr/bin/python3 " + py.string() + " " + file.string()).c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    ::pclose(pipe);
    fs::remove(py);
    return text;
}

std::vector<std::string> lines(const std::string& text) {
    // Splits the text at each newline; a last piece with no newline after it is not returned.
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        out.push_back(text.substr(from, nl - from));
    return out;
}

TEST_F(IssueScenario, IssueTablesReadByAStandardReader) {
    // Skipped when the system interpreter has no dbfread module.
    if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "/usr/bin/python3 has no dbfread";
    writeCollection(work(), {}, {});
    // Opening the window once on an empty collection is enough to create and fill both issue
    // tables.
    runOk(open() + kEnd);
    const char* const reader = R"(import sys, dbfread
for r in dbfread.DBF(sys.argv[1], encoding='cp1251'):
    print('|'.join(str(v) for v in r.values()))
)";
    const auto list = lines(runPython(reader, work() / "temp" / "vyp.dbf"));
    ASSERT_EQ(list.size(), 114u);
    // Each list row reads number, INFO and TO_W; the last two issues have their own labels.
    EXPECT_EQ(list[0], "1|Выпуск   1.|False");
    EXPECT_EQ(list[111], "112|Выпуск   112.|False");
    EXPECT_EQ(list[112], "113|ЗЕТРАН   113.|False");
    EXPECT_EQ(list[113], "114|Г_СЛ     114.|False");
    // The first field of each row is its 1-based position.
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].substr(0, list[i].find('|')), std::to_string(i + 1));

    const auto codes = lines(runPython(reader, work() / "temp" / "mpk.dbf"));
    ASSERT_EQ(codes.size(), 313u);
    // Sample rows of the code table, as issue number and code, at fixed positions among the 313.
    const std::pair<std::size_t, const char*> rows[] = {
        {0, "001|A01B"},   {12, "001|B68F"},  {13, "002|A01N"},     {15, "003|A21"},
        {225, "113|A01B"}, {233, "114|B63G"}, {302, "114|F42B35/"}, {312, "114|G06G"},
    };
    for (const auto& [index, row] : rows) EXPECT_EQ(codes[index], row) << index;
    // The issue numbers never decrease from row to row, so the codes are grouped by issue.
    for (std::size_t i = 1; i < codes.size(); ++i)
        EXPECT_LE(codes[i - 1].substr(0, 3), codes[i].substr(0, 3)) << i;
}

TEST_F(IssueScenario, SecondPressRaisesTheWindowAndTicksGoAtTheNextOpening) {
    writeCollection(work(), {issueDocument("1", "A01B 1/00")}, {issueTwin("1")});
    // Ticks rows 1 and 3 and presses Button_b13 again while win_1 is open. It dumps the grid and
    // builds (document 1 is found through issue 1), unticks row 1 and builds again, which finds
    // nothing. Then it closes win_1, opens it anew and dumps the grid and its selected row.
    const ScenarioResult res =
        runOk(open() + space(1) + dblclick(3) + open() + "windows\ndump win_1 obrw\n" +
              // The same window builds again from the current ticks.
              build() + dblclick(1) + build() + "close win_1\n" + open() +
              "dump win_1 obrw\nget win_1 obrw\n" + kEnd);
    // The second press raised the window rather than making a second one.
    EXPECT_EQ(std::count_if(res.lines.begin(), res.lines.end(),
                            [](const std::string& l) { return l.starts_with("window win_1\t"); }),
              1);
    EXPECT_TRUE(res.hasLine("window win_1\tВыбор нужных выпусков")) << res.stdoutText;
    const int firstDump = res.indexOf("row 1: Выпуск   1.\t.T.");
    ASSERT_GE(firstDump, 0) << res.stdoutText;
    // Two lines after row 1 in the first dump stands row 3, ticked as well.
    EXPECT_EQ(res.lines[firstDump + 2], "row 3: Выпуск   3.\t.T.");
    const int found1 = res.indexOf("box info||Найдено 1");
    const int found0 = res.indexOf("box info||Найдено 0");
    EXPECT_TRUE(found1 > firstDump && found0 > found1) << res.stdoutText;
    // Reopened: nothing ticked, the list at its first row.
    int ticked = 0, rows = 0;
    // Rows printed after the empty build belong to the dump of the reopened window.
    for (int i = found0; i < static_cast<int>(res.lines.size()); ++i) {
        if (!res.lines[i].starts_with("row ")) continue;
        ++rows;
        if (res.lines[i].ends_with(".T.")) ++ticked;
    }
    EXPECT_EQ(rows, 114);
    EXPECT_EQ(ticked, 0);
    // The reopened grid stands on row 1.
    EXPECT_TRUE(res.hasLine("value win_1.obrw=1"));
    // The cleared ticks are in the file as well, not only in the grid.
    EXPECT_EQ(column(work() / "temp" / "vyp.dbf", "TO_W"), std::vector<std::string>(114, "F"));
}

TEST_F(IssueScenario, CodeTableEditedByHandThenDeleted) {
    writeCollection(work(), {issueDocument("1", "A01B 1/00"), issueDocument("2", "A01N 3/00")},
                    {issueTwin("1"), issueTwin("2")});
    runOk(open() + kEnd);
    const fs::path codes = work() / "temp" / "mpk.dbf";
    {
        // Issue 1's rows removed; the edited table is used as it stands.
        auto t = table::Table::open(codes.string());
        ASSERT_TRUE(t);
        for ((*t)->goTo(1); !(*t)->eof(); (void)(*t)->skip(1)) {
            // Issue 001 has 13 rows among the 313, so 300 remain after the pack.
            if ((*t)->getTrimmed("VYP").value() == "001") {
                ASSERT_TRUE((*t)->setDeleted(true));
            }
        }
        ASSERT_TRUE((*t)->pack());
        ASSERT_EQ((*t)->recordCount(), 300u);
    }
    ScenarioResult res = runOk(open() + space(1) + build() + kEnd);
    // Issue 1 now has no codes, so document 1 is not found, and the edited table is not refilled.
    EXPECT_TRUE(res.hasLine("box info||Найдено 0")) << res.stdoutText;
    EXPECT_EQ(column(codes, "VYP").size(), 300u);

    fs::remove(codes);
    // Without the file, the code table is created and filled again with all 313 rows, and document
    // 1 is found through issue 1's A01B.
    res = runOk(open() + space(1) + build() + kEnd);
    EXPECT_TRUE(res.hasLine("box info||Найдено 1")) << res.stdoutText;
    EXPECT_EQ(column(codes, "VYP").size(), 313u);
}

TEST_F(IssueScenario, TablesClosedUnderTheOpenWindowAreOpenedAgain) {
    writeCollection(work(), {issueDocument("1", "A01B 1/00"), issueDocument("2", "B21D 1/00")},
                    {issueTwin("1"), issueTwin("2")});
    // The catalogue step closes every table when its window closes.
    const ScenarioResult res =
        runOk(open() + dblclick(1) + "press Win_A Button_a11\nclose Win3\n" + dblclick(15) +
              "press Win_A Button_a11\nclose Win3\n" + build() + kEnd);
    // Document 1 matches issue 1 and document 2 matches issue 15's B21.
    EXPECT_TRUE(res.hasLine("box info||Найдено 2")) << res.stdoutText;
    EXPECT_EQ(column(subset(), "F11"), (std::vector<std::string>{"1", "2"}));
    const auto ticks = column(work() / "temp" / "vyp.dbf", "TO_W");
    ASSERT_EQ(ticks.size(), 114u);
    // Positions 0 and 14 are issues 1 and 15; both ticks were written before the tables were
    // closed.
    EXPECT_EQ(ticks[0], "T");
    EXPECT_EQ(ticks[14], "T");
}

TEST_F(IssueScenario, PairOfDifferentCountsReplacesNothing) {
    writeCollection(work(),
                    {issueDocument("1", "A01B 1/00"), issueDocument("2", "A01B 2/00"),
                     issueDocument("3", "A01B 3/00")},
                    {issueTwin("1")});
    // An older subset pair is laid down first, so the test can see that it survives the refusal.
    create::testing::writeTable(subset(), collection::kDocumentRecord, {issueDocument("old", "X")});
    create::testing::writeTable(subsetTwins(), collection::kUpperCaseRecord, {issueTwin("old")});
    const ScenarioResult res = runOk(open() + space(1) + build() + kEnd);
    EXPECT_TRUE(
        res.hasLine("box stop|Ошибка|Число записей в base.db1 и base.db2 различается.\\n"
                    "Записей в base.db1: 3, в base.db2: 1."))
        << res.stdoutText;
    // No info box, so the cut did not start.
    EXPECT_FALSE(res.hasLine("box info||Найдено 0"));
    EXPECT_EQ(column(subset(), "F11"), std::vector<std::string>{"old"});
    EXPECT_EQ(column(subsetTwins(), "F54R"), std::vector<std::string>{"TITLE old"});
}

TEST_F(IssueScenario, TempThatCannotBeMadeStopsBeforeAnything) {
    // A table file stands where the temp folder should be made.
    create::testing::writeTable(work() / "temp", collection::kOpenCardTitle, {});
    const ScenarioResult res = runOk(open() + "windows\nclose Win_A\n");
    // The stop box is printed on the line just before the OK press that dismisses it.
    const int box = res.indexOf("pressed OK");
    ASSERT_GE(box, 1) << res.stdoutText;
    EXPECT_TRUE(res.lines[box - 1].starts_with("box stop|Ошибка|Не удалось создать папку temp."))
        << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window win_1\tВыбор нужных выпусков"));
    // The file is left where it was.
    EXPECT_TRUE(fs::is_regular_file(work() / "temp"));
}

}  // namespace
