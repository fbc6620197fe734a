// Deleting and packing documents through the real builder: "Удаление пустых
// записей", "Удаление Сингапура", "Упаковать удаленные", with the pair kept
// parallel, also after a builder killed in the middle of a pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/collection_fixture.h"
#include "create/core/pair_pack.h"
#include "create/pair_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/table/test_support.h"

namespace {

namespace fs = std::filesystem;
using create::testing::column;
using create::testing::CreateScenario;
using create::testing::document;
using create::testing::pairRows;
using create::testing::Row;
using create::testing::touch;
using create::testing::writePair;
using kit::testing::ScenarioResult;
using Strings = std::vector<std::string>;

class CleanUpScenario : public CreateScenario {
  protected:
    ScenarioResult press(const std::string& button) {
        return runScenario(run("press Win_A " + button + "\nclose Win_A\n"));
    }
    bool indexesLeft() const { return fs::exists(work() / "i11.hsx"); }
};

TEST_F(CleanUpScenario, DeletionStepsRemoveTheSelectedDocumentsWithTheirTwins) {
    const Row title = document("1", false, {{"F54", "title"}, {"F19", "RU"}});
    const Row fourthOnly = document("2", false, {{"L4_54", "titulo"}, {"L4_57", "resumen"}});
    const Row englishAbstract = document("3", false, {{"EN57", "abstract"}, {"F19", "sg"}});
    const Row singapore = document("4", false, {{"F54", "title"}, {"F19", "SG"}});
    const Row markedBefore = document("5", true, {{"F54", "title"}});
    struct Case {
        const char* button;
        std::vector<Row> rows;
        Strings left;
        const char* box;
        bool indexesErased;
    } const cases[] = {
        {"Button_b05",
         {title, fourthOnly, englishAbstract, singapore, markedBefore},
         {"1", "3", "4"},
         "box info||Записи удалены.",
         true},
        {"Button_b05",
         {title, singapore},
         {"1", "4"},
         "box info||Пустые записи не найдены.",
         false},
        {"Button_b05", {}, {}, "box info||Пустые записи не найдены.", false},
        {"Button_b06",
         {title, englishAbstract, singapore, markedBefore},
         {"1", "3"},
         "box info||Записи удалены.",
         true},
        {"Button_b06",
         {title, englishAbstract},
         {"1", "3"},
         "box info||Записи SG не найдены.",
         false},
        // A record that the search program marked deleted goes even when
        // nothing is selected: the indexes no longer fit.
        {"Button_b06", {title, markedBefore}, {"1"}, "box info||Записи SG не найдены.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.box);
        writePair(work(), "base", c.rows);
        touch(work() / "i11.hsx");
        const ScenarioResult res = press(c.button);
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine(c.box)) << res.stdoutText;
        EXPECT_EQ(pairRows(work()), c.left);
        EXPECT_EQ(indexesLeft(), !c.indexesErased);
    }
}

TEST_F(CleanUpScenario, DocumentMarkedInOneTableOnlyLeavesBoth) {
    writePair(work(), "base", {document("1"), document("2"), document("3")});
    {
        auto twins = table::Table::open((work() / "base.db2").string());
        ASSERT_TRUE(twins);
        (*twins)->goTo(2);
        ASSERT_TRUE((*twins)->setDeleted(true));
    }
    const ScenarioResult res = press("Button_a16");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine("box info||Запустить.")) << res.stdoutText;
    EXPECT_TRUE(res.hasLine(
        "box info||Окончательно удалено.\\nНеобходимо заново создать индексные файлы!"));
    EXPECT_EQ(pairRows(work()), (Strings{"1", "3"}));
}

TEST_F(CleanUpScenario, PackErasesTheIndexes) {
    writePair(work(), "base", {document("1", true), document("2")});
    for (const char* f : {"i11.hsx", "i13.hsx", "i57en.hsx", "i72.hsx"}) touch(work() / f);
    const ScenarioResult res = press("Button_a16");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(pairRows(work()), (Strings{"2"}));
    for (const auto& e : fs::directory_iterator(work()))
        EXPECT_NE(e.path().extension(), ".hsx") << e.path();
}

TEST_F(CleanUpScenario, UnequalCountsChangeNothing) {
    const fs::path db1 = work() / "base.db1", db2 = work() / "base.db2";
    create::testing::writeTable(db1, collection::kDocumentRecord,
                                {document("1", true), document("2"), document("3"), document("4")});
    create::testing::writeTable(db2, collection::kUpperCaseRecord,
                                {create::testing::twin("1", true), create::testing::twin("2")});
    touch(work() / "i11.hsx");
    const std::string before1 = table::test::readFile(db1.string());
    const std::string before2 = table::test::readFile(db2.string());
    for (const char* button : {"Button_b05", "Button_b06", "Button_a16"}) {
        SCOPED_TRACE(button);
        const ScenarioResult res = press(button);
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(
            res.hasLine("box stop|Ошибка|Число записей в base.db1 и base.db2 различается.\\n"
                        "Записей в base.db1: 4, в base.db2: 2."))
            << res.stdoutText;
        EXPECT_FALSE(
            res.hasLine("box info||Окончательно удалено.\\nНеобходимо заново создать "
                        "индексные файлы!"));
        EXPECT_EQ(table::test::readFile(db1.string()), before1);
        EXPECT_EQ(table::test::readFile(db2.string()), before2);
        EXPECT_TRUE(indexesLeft());
    }
}

// A builder killed at any stage of the pair's pack leaves no half-packed pair:
// the next step's open finishes or undoes it, and its own pack ends the job.
TEST_F(CleanUpScenario, KilledPackIsFinishedByTheNextStep) {
    using table::testing::RewriteStage;
    for (RewriteStage stage : {RewriteStage::Written, RewriteStage::Journaled,
                               RewriteStage::MemoRenamed, RewriteStage::TableRenamed}) {
        SCOPED_TRACE(int(stage));
        writePair(work(), "base",
                  {document("1"), document("2", true), document("3"), document("4", true)});
        ASSERT_TRUE(table::test::killedAt(stage, [this] {
            auto db1 = table::Table::open((work() / "base.db1").string());
            auto db2 = table::Table::open((work() / "base.db2").string());
            if (db1 && db2) (void)create::packPair(**db1, **db2);
        }));
        const ScenarioResult res = press("Button_b06");
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine("box info||Записи SG не найдены.")) << res.stdoutText;
        EXPECT_EQ(pairRows(work()), (Strings{"1", "3"}));
        for (const char* left : {"base.db1.new", "base.fpt.new", "base.db2.new", "base.pack"})
            EXPECT_FALSE(fs::exists(work() / left)) << left;
    }
}

}  // namespace
