// One collection through the steps that change it as a whole, in the order of
// a build: both merges, duplicate search and removal, removal of empty
// documents and the name repair; the pair stays parallel after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/pair_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/table/test_support.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using create::testing::boxes;
using create::testing::column;
using create::testing::CreateScenario;
using create::testing::kBuildIndexes;
using create::testing::pairRows;
using create::testing::Row;
using create::testing::writePair;
using kit::testing::ScenarioResult;
using Strings = std::vector<std::string>;

// Document `id` (in D, compared by no step) with number and texts.
Row upkeepDoc(const std::string& id, const std::string& number, const std::string& title,
              bool deleted = false) {
    // Müller as the source garbled it, converted to UTF-8 by the copy.
    const std::string applicant = text::cp1251ToUtf8("MÄller");
    return {{{"D", id}, {"F11", number}, {"F19", "DE"}, {"F54", title}, {"F71", applicant}},
            deleted};
}

TEST_F(CreateScenario, CollectionThroughMergeDuplicatesCleanUpAndRepair) {
    writePair(work(), "base",
              {upkeepDoc("1", "100", "Title A"), upkeepDoc("2", "200", "Title B"),
               upkeepDoc("3", "300", "")});
    writePair(work(), "base2",
              {upkeepDoc("a", "100", "Title A"), upkeepDoc("b", "400", "Title C", true)});
    auto step = [this](const std::string& lines) {
        const ScenarioResult res =
            runScenario(run(lines + "close Win_A\n", {{"CREATE_TEST_INDEX_WAIT_MS", "0"}}));
        EXPECT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        return boxes(res);
    };

    const std::string merged = "waitfor 20 Win3 LABEL_D6 Всего строк 2. Импорт файла закончен.\n";
    EXPECT_EQ(step("press Win_A Button_b02\npress Win3 BUTTON_1\n" + merged + "close Win3\n" +
                   "press Win_A Button_b03\npress Win3 BUTTON_1\n" + merged + "close Win3\n"),
              Strings{});
    // Deleted records are not hidden here: b is merged, without its mark.
    EXPECT_EQ(pairRows(work(), "D"), (Strings{"1", "2", "3", "a", "b"}));

    EXPECT_EQ(step(std::string(kBuildIndexes) +
                   "press Win_A Button_a15\npress Win3 BUTTON_1\nclose Win3\n"),
              (Strings{"box exclamation| |Поиск дублей окончен."}));
    EXPECT_EQ(table::test::readFile((work() / "double.txt").string()),
              "\r\n100         4\r\n100         1");
    EXPECT_EQ(pairRows(work(), "D"), (Strings{"1", "2", "3", "a", "b"}));

    // The later twin of document 1 goes.
    EXPECT_EQ(step(std::string(kBuildIndexes) +
                   "press Win_A Button_a13\npress Win3 BUTTON_1\nclose Win3\n"),
              (Strings{"box exclamation||Удаление дублей окончено.\\nНеобходимо заново создать "
                       "индексные файлы!"}));
    EXPECT_EQ(pairRows(work(), "D"), (Strings{"1", "2", "3", "b"}));
    EXPECT_FALSE(fs::exists(work() / "i11.hsx"));

    EXPECT_EQ(step("press Win_A Button_b05\n"), (Strings{"box info||Записи удалены."}));
    EXPECT_EQ(pairRows(work(), "D"), (Strings{"1", "2", "b"}));

    EXPECT_EQ(step("press Win_A Button_b11\n"), (Strings{"box info||Исправление завершено."}));
    EXPECT_EQ(column(work() / "base.db1", "F71"),
              (Strings{"M&#196;ller", "M&#196;ller", "M&#196;ller"}));
    EXPECT_EQ(pairRows(work(), "D"), (Strings{"1", "2", "b"}));
}

}  // namespace
