// The two merges through the real builder: base2.db1 into base.db1, then
// base2.db2 into base.db2, pictures included, deleted records unmarked or
// passed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/collection_fixture.h"
#include "create/pair_fixture.h"
#include "create/scenario_fixture.h"

namespace {

namespace fs = std::filesystem;
using create::testing::column;
using create::testing::CreateScenario;
using create::testing::document;
using create::testing::pairRows;
using create::testing::writePair;
using kit::testing::ScenarioResult;
using Strings = std::vector<std::string>;

const std::string kPicture = std::string("GIF89a\0\x1a picture", 16);

std::string merge(const char* button, int total) {
    return std::string("press Win_A ") + button + "\nwindows\nget Win3 BUTTON_1\n" +
           "press Win3 BUTTON_1\nwaitfor 20 Win3 LABEL_D6 Всего строк " + std::to_string(total) +
           ". Импорт файла закончен.\nclose Win3\n";
}

TEST_F(CreateScenario, MergesAppendSourceRecordsUnmarkedWithTheirPictures) {
    // The import window switches deleted-record hiding on for the rest of the run.
    const std::string hiding = "press Win_A Button_a02\npress Win1 btnButton4\n";
    struct Case {
        const char* name;
        std::string beforeFirst;
        int total;  // appended by each merge
        Strings rows, types;
    } const cases[] = {
        // Not hidden, the deleted b is appended like the others, unmarked.
        {"hiding off", "", 3, {"1", "2", "a", "b", "c"}, {"", "", "gif", "", ""}},
        {"hiding on", hiding, 2, {"1", "2", "a", "c"}, {"", "", "gif", ""}},
    };
    create::testing::writeTable(work() / "sp1.dbf", collection::kDocumentRecord, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePair(work(), "base", {document("1"), document("2")});
        writePair(work(), "base2",
                  {document("a", false, {{"TYPE_DRAW", "gif"}}), document("b", true),
                   document("c", false, {{"SSEEK", "DEL"}, {"D", "x"}, {"F54", "Заголовок"}})});
        {
            auto t = table::Table::open((work() / "base2.db1").string());
            ASSERT_TRUE(t);
            (*t)->goTo(1);
            ASSERT_TRUE((*t)->setMemo("DRAW", kPicture));
        }
        const ScenarioResult res = runScenario(run(c.beforeFirst + merge("Button_b02", c.total) +
                                                   merge("Button_b03", c.total) + "close Win_A\n"));
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine("window Win3\tДобавить")) << res.stdoutText;
        EXPECT_TRUE(res.hasLine("value Win3.BUTTON_1= Объединить базы "));
        EXPECT_EQ(pairRows(work()), c.rows);
        EXPECT_EQ(column(work() / "base.db1", "TYPE_DRAW"), c.types);
        EXPECT_EQ(column(work() / "base.db1", "SSEEK").back(), "");
        EXPECT_EQ(column(work() / "base.db1", "D").back(), "x");
        EXPECT_EQ(column(work() / "base.db1", "F54").back(), "Заголовок");
        auto t = table::Table::open((work() / "base.db1").string());
        ASSERT_TRUE(t);
        (*t)->goTo(3);
        EXPECT_EQ((*t)->getMemo("DRAW").value(), kPicture);
        EXPECT_FALSE(fs::exists(work() / "base.merge"));
    }
}

// The second merge appends the twins of exactly the documents the first
// appended, whatever the hiding is in its own run and whatever base2.db2's
// marks say: across runs with the hiding switched on in one of them, and
// with marks that differ between base2.db1 and base2.db2.
TEST_F(CreateScenario, SecondMergeTwinsWhatTheFirstAppended) {
    const std::string hiding = "press Win_A Button_a02\npress Win1 btnButton4\n";
    using create::testing::Row;
    using create::testing::twin;
    const struct Case {
        const char* name;
        std::vector<Row> documents, twins;  // of base2
        std::string first, second;          // scenario runs, each closing the builder
        int total;
        Strings rows;
    } cases[] = {
        {"hiding on for the second merge only",
         {document("a"), document("b", true), document("c")},
         {twin("a"), twin("b", true), twin("c")},
         merge("Button_b02", 3),
         hiding + merge("Button_b03", 3),
         3,
         {"1", "2", "a", "b", "c"}},
        {"hiding on for the first merge only",
         {document("a"), document("b", true), document("c")},
         {twin("a"), twin("b", true), twin("c")},
         hiding + merge("Button_b02", 2),
         merge("Button_b03", 2),
         2,
         {"1", "2", "a", "c"}},
        {"the document marked, its twin not",
         {document("a"), document("b", true), document("c")},
         {twin("a"), twin("b"), twin("c")},
         hiding + merge("Button_b02", 2),
         hiding + merge("Button_b03", 2),
         2,
         {"1", "2", "a", "c"}},
        {"the twins marked, their documents not",
         {document("a"), document("b"), document("c")},
         {twin("a", true), twin("b"), twin("c", true)},
         hiding + merge("Button_b02", 3),
         hiding + merge("Button_b03", 3),
         3,
         {"1", "2", "a", "b", "c"}},
    };
    create::testing::writeTable(work() / "sp1.dbf", collection::kDocumentRecord, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePair(work(), "base", {document("1"), document("2")});
        create::testing::writeTable(work() / "base2.db1", collection::kDocumentRecord, c.documents);
        create::testing::writeTable(work() / "base2.db2", collection::kUpperCaseRecord, c.twins);
        for (const std::string& runLines : {c.first, c.second}) {
            const ScenarioResult res = runScenario(run(runLines + "close Win_A\n"));
            ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
            EXPECT_TRUE(create::testing::boxes(res).empty()) << res.stdoutText;
        }
        EXPECT_EQ(column(work() / "base.db1", "F11"), c.rows);
        Strings twins;
        for (const std::string& id : c.rows) twins.push_back("R" + id);
        EXPECT_EQ(column(work() / "base.db2", "F54R"), twins);
        EXPECT_FALSE(fs::exists(work() / "base.merge"));
    }
}

// base2.db2 changed between the merges: refused with what to do.
TEST_F(CreateScenario, SecondMergeRefusesASourceChangedSinceTheFirst) {
    create::testing::writeTable(work() / "sp1.dbf", collection::kDocumentRecord, {});
    writePair(work(), "base", {document("1"), document("2")});
    writePair(work(), "base2", {document("a"), document("b"), document("c")});
    ASSERT_EQ(runScenario(run(merge("Button_b02", 3) + "close Win_A\n")).exitCode, 0);
    writePair(work(), "base2", {document("a"), document("b")});
    const ScenarioResult res = runScenario(run("press Win_A Button_b03\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(
        res.hasLine("box stop|Ошибка|После шага «Объединение баз - 1» изменилось число записей в "
                    "base2.db2: было 3, стало 2. Ничего не изменено.\\nВерните файлы base2.db1 и "
                    "base2.db2, из которых шло объединение, и нажмите «Объединение баз - 2» "
                    "снова."))
        << res.stdoutText;
    EXPECT_EQ(create::testing::recordCount(work() / "base.db1"), 5u);
    EXPECT_EQ(create::testing::recordCount(work() / "base.db2"), 2u);
    EXPECT_TRUE(fs::exists(work() / "base.merge"));
}

// Without base2.db2 the documents merged would never get their twins.
TEST_F(CreateScenario, FirstMergeWithoutTheSourceTwinsIsRefused) {
    writePair(work(), "base", {document("1")});
    writePair(work(), "base2", {document("a")});
    fs::remove(work() / "base2.db2");
    const ScenarioResult res = runScenario(run("press Win_A Button_b02\nwindows\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(
        res.hasLine("box stop|Ошибка|Файл base2.db2 не найден: записям base2.db1 не будет пары "
                    "в base.db2. Шаг «Объединение баз - 1» не выполнен."))
        << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win3\tДобавить")) << res.stdoutText;
    EXPECT_EQ(pairRows(work()), (Strings{"1"}));
}

// A first merge that takes nothing still leaves its take to the second,
// which appends nothing and ends the merge.
TEST_F(CreateScenario, AFirstMergeThatTakesNothingIsEndedByTheSecond) {
    const std::string hiding = "press Win_A Button_a02\npress Win1 btnButton4\n";
    const struct Case {
        const char* name;
        std::vector<create::testing::Row> source;
        std::string before;
    } cases[] = {
        {"an empty source", {}, ""},
        {"every source record hidden", {document("a", true), document("b", true)}, hiding},
    };
    create::testing::writeTable(work() / "sp1.dbf", collection::kDocumentRecord, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePair(work(), "base", {document("1")});
        writePair(work(), "base2", c.source);
        const ScenarioResult first =
            runScenario(run(c.before + merge("Button_b02", 0) + "close Win_A\n"));
        ASSERT_EQ(first.exitCode, 0) << first.stdoutText << first.stderrText;
        EXPECT_TRUE(fs::exists(work() / "base.merge"));
        const ScenarioResult second =
            runScenario(run(c.before + merge("Button_b03", 0) + "close Win_A\n"));
        ASSERT_EQ(second.exitCode, 0) << second.stdoutText << second.stderrText;
        EXPECT_TRUE(create::testing::boxes(second).empty()) << second.stdoutText;
        EXPECT_EQ(pairRows(work()), (Strings{"1"}));
        EXPECT_FALSE(fs::exists(work() / "base.merge"));
    }
}

// Once both merges have run, the second pressed again merges nothing twice.
TEST_F(CreateScenario, SecondMergeAfterBothChangesNothing) {
    create::testing::writeTable(work() / "sp1.dbf", collection::kDocumentRecord, {});
    writePair(work(), "base", {document("1")});
    writePair(work(), "base2", {document("a")});
    ASSERT_EQ(runScenario(run(merge("Button_b02", 1) + merge("Button_b03", 1) + "close Win_A\n"))
                  .exitCode,
              0);
    const auto before = create::testing::filesOf(work());
    const ScenarioResult res = runScenario(run("press Win_A Button_b03\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine(
        "box stop|Ошибка|В base.db1 нет документов, ждущих записей base2.db2: «Объединение баз "
        "- 2» уже выполнено или «Объединение баз - 1» не выполнялось. Ничего не изменено."))
        << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win3\tДобавить")) << res.stdoutText;
    EXPECT_EQ(create::testing::filesOf(work()), before);
    EXPECT_EQ(pairRows(work()), (Strings{"1", "a"}));
}

}  // namespace
