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

// Hiding switched on between the merges: the second would append fewer twins
// than the first appended documents, and is refused.
TEST_F(CreateScenario, SecondMergeRefusesTwinsOtherThanTheFirstMergeAppended) {
    create::testing::writeTable(work() / "sp1.dbf", collection::kDocumentRecord, {});
    writePair(work(), "base", {document("1"), document("2")});
    writePair(work(), "base2", {document("a"), document("b", true), document("c")});
    const ScenarioResult res =
        runScenario(run(merge("Button_b02", 3) + "press Win_A Button_a02\npress Win1 btnButton4\n" +
                        "press Win_A Button_b03\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(
        res.hasLine("box stop||Число записей base.db1 не равно сумме записей base.db2 и "
                    "base2.db2.\\nbase.db1: 5, base.db2: 2, base2.db2: 2."))
        << res.stdoutText;
    EXPECT_EQ(create::testing::recordCount(work() / "base.db1"), 5u);
    EXPECT_EQ(create::testing::recordCount(work() / "base.db2"), 2u);
}

// Without base2.db2 the documents merged would never get their twins.
TEST_F(CreateScenario, FirstMergeWithoutTheSourceTwinsIsRefused) {
    writePair(work(), "base", {document("1")});
    writePair(work(), "base2", {document("a")});
    fs::remove(work() / "base2.db2");
    const ScenarioResult res = runScenario(run("press Win_A Button_b02\nwindows\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(
        res.hasLine("box stop||Файл base2.db2 не найден: записям base2.db1 не будет пары "
                    "в base.db2. Объединение не выполнено."))
        << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win3\tДобавить")) << res.stdoutText;
    EXPECT_EQ(pairRows(work()), (Strings{"1"}));
}

TEST_F(CreateScenario, MergeOfAnEmptySourceAppendsNothing) {
    writePair(work(), "base", {document("1")});
    writePair(work(), "base2", {});
    const ScenarioResult res =
        runScenario(run(merge("Button_b02", 0) + merge("Button_b03", 0) + "close Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(pairRows(work()), (Strings{"1"}));
}

}  // namespace
