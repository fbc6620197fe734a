// The two merges through the real builder: base2.db1 into base.db1, then
// base2.db2 into base.db2, pictures and deleted records included.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

TEST_F(CreateScenario, MergesAppendEverySourceRecordWithItsMarkAndPicture) {
    // The import window switches deleted-record hiding on for the rest of the run.
    const std::string hiding = "press Win_A Button_a02\npress Win1 btnButton4\n";
    struct Case {
        const char* name;
        std::string beforeFirst, between;
    } const cases[] = {
        {"hiding off", "", ""},
        {"hiding on before both", hiding, ""},
        {"hiding on between the merges", "", hiding},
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
        const ScenarioResult res =
            runScenario(run(c.beforeFirst + merge("Button_b02", 3) + c.between +
                            merge("Button_b03", 3) + "close Win_A\n"));
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine("window Win3\tДобавить")) << res.stdoutText;
        EXPECT_TRUE(res.hasLine("value Win3.BUTTON_1= Объединить базы "));
        EXPECT_EQ(pairRows(work()), (Strings{"1", "2", "a", "*b", "c"}));
        EXPECT_EQ(column(work() / "base.db1", "TYPE_DRAW"), (Strings{"", "", "gif", "*", ""}));
        EXPECT_EQ(column(work() / "base.db1", "SSEEK"), (Strings{"", "", "", "*", ""}));
        EXPECT_EQ(column(work() / "base.db1", "D"), (Strings{"", "", "", "*", "x"}));
        EXPECT_EQ(column(work() / "base.db1", "F54"), (Strings{"", "", "", "*", "Заголовок"}));
        auto t = table::Table::open((work() / "base.db1").string());
        ASSERT_TRUE(t);
        (*t)->goTo(3);
        EXPECT_EQ((*t)->getMemo("DRAW").value(), kPicture);
    }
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
