// Duplicate search and removal through the real builder, over indexes built
// by its own step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/pair_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/table/test_support.h"

namespace {

namespace fs = std::filesystem;
using create::testing::column;
using create::testing::CreateScenario;
using create::testing::kBuildIndexes;
using create::testing::pairRows;
using create::testing::Row;
using create::testing::writePair;
using kit::testing::ScenarioResult;
using Strings = std::vector<std::string>;

// Document `id` (in D, which no comparison reads) with number, country and
// further fields.
Row doc(const std::string& id, const std::string& number, const std::string& country = "DE",
        std::vector<std::pair<std::string, std::string>> more = {}) {
    more.insert(more.begin(), {{"D", id}, {"F11", number}, {"F19", country}});
    return {std::move(more)};
}

const char* const kRemovalDone =
    "box exclamation||Удаление дублей окончено.\\nНеобходимо заново создать индексные файлы!";
const char* const kIndexUnfit =
    "box stop|Ошибка|Индекс i11.hsx не соответствует base.db1. Постройте индексы заново: нажмите "
    "«Создание индексов hsx».";

class DuplicateScenario : public CreateScenario {
  protected:
    ScenarioResult runSteps(const std::string& steps) {
        return runScenario(run(steps + "close Win_A\n", {{"CREATE_TEST_INDEX_WAIT_MS", "0"}}));
    }
    ScenarioResult search(bool buildIndexes = true) {
        return runSteps(std::string(buildIndexes ? kBuildIndexes : "") +
                        "press Win_A Button_a15\nwindows\nget Win3 BUTTON_1\n"
                        "press Win3 BUTTON_1\nget Win3 LABEL_D6\nclose Win3\n");
    }
    ScenarioResult remove(const std::string& after = "") {
        return runSteps(std::string(kBuildIndexes) +
                        "press Win_A Button_a13\nwindows\nget Win3 BUTTON_1\n"
                        "press Win3 BUTTON_1\n" +
                        after + "close Win3\n");
    }
    std::string listing() const { return table::test::readFile((work() / "double.txt").string()); }
};

std::string entry(const std::string& number, const std::string& record) {
    return "\r\n" + number + std::string(10 - record.size(), ' ') + record;
}

TEST_F(DuplicateScenario, SearchListsEveryPairFromBothSides) {
    std::vector<Row> twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back(
            doc(std::to_string(i), i == 7 || i == 12 ? "4711" : std::to_string(100 + i)));
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::string listing;
    } const cases[] = {
        {"records 7 and 12", twelve, entry("4711", "12") + entry("4711", "7")},
        {"three of one number",
         {doc("1", "555"), doc("2", "555"), doc("3", "555"), doc("4", "5550"), doc("5", "55")},
         // 55 begins 555 and holds its one pair: a candidate of each; 5550 is not.
         entry("555", "2") + entry("555", "3") + entry("555", "5") + entry("555", "1") +
             entry("555", "3") + entry("555", "5") + entry("555", "1") + entry("555", "2") +
             entry("555", "5")},
        {"same number, other country", {doc("1", "555", "DE"), doc("2", "555", "AT")}, ""},
        {"an empty number and an empty country",
         {doc("1", "", "RU"), doc("2", "", "RU"), doc("3", "", "DE"), doc("4", "100", "RU"),
          doc("5", "100", "")},
         entry("", "2") + entry("", "1") + entry("100", "5")},
        {"empty table", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePair(work(), "base", c.rows);
        const ScenarioResult res = search();
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine("window Win3\tПоиск дублей")) << res.stdoutText;
        EXPECT_TRUE(res.hasLine("value Win3.BUTTON_1= Начать поиск дублей "));
        EXPECT_TRUE(res.hasLine("box exclamation| |Поиск дублей окончен.")) << res.stdoutText;
        EXPECT_TRUE(res.hasLine("value Win3.LABEL_D6=Обрабатывается строка " +
                                std::to_string(c.rows.size() + 1)));
        EXPECT_EQ(listing(), c.listing);
    }
}

TEST_F(DuplicateScenario, RemovalDeletesTheLaterOfEqualRecordsWithTheirTwins) {
    const std::vector<std::pair<std::string, std::string>> text = {{"F54", "Title"},
                                                                   {"F71", "Müller"}};
    auto with = [&](std::vector<std::pair<std::string, std::string>> more) {
        more.insert(more.begin(), text.begin(), text.end());
        return more;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
        Strings left;  // by id, deleted ones gone
    } const cases[] = {
        {"records 1 to 3 identical",
         {doc("1", "555", "DE", text), doc("2", "555", "DE", text), doc("3", "555", "DE", text)},
         {"1", "3"}},
        {"twins differing in D and the picture's type",
         {doc("1", "7", "DE", with({{"TYPE_DRAW", "gif"}})), doc("2", "8"),
          doc("3", "7", "DE", text)},
         {"1", "2"}},
        {"a trailing blank is padding",
         {doc("1", "7", "DE", text), doc("2", "7", "DE", with({{"F54", "Title "}}))},
         {"1"}},
        {"a leading blank is not",
         {doc("1", "7", "DE", text), doc("2", "7", "DE", with({{"F54", " Title"}}))},
         {"1", "2"}},
        // The later one holds a picture: it is spared, and the first goes.
        {"a twin holding a picture the first lacks",
         {doc("1", "7", "DE", text), doc("2", "7", "DE", with({{"TYPE_DRAW", "gif"}}))},
         {"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePair(work(), "base", c.rows);
        const ScenarioResult res = remove();
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine("window Win3\tУдаление дублей")) << res.stdoutText;
        EXPECT_TRUE(res.hasLine("value Win3.BUTTON_1= Начать удаление дублей "));
        const bool removed = c.left.size() < c.rows.size();
        EXPECT_TRUE(res.hasLine(removed ? kRemovalDone : "box exclamation||Дубли не обнаружены."))
            << res.stdoutText;
        EXPECT_EQ(pairRows(work(), "D"), c.left);
        EXPECT_EQ(fs::exists(work() / "i11.hsx"), !removed);
    }
}

TEST_F(DuplicateScenario, SecondRunInTheWindowFindsTheIndexesGone) {
    writePair(work(), "base", {doc("1", "555"), doc("2", "555")});
    const ScenarioResult res = remove("press Win3 BUTTON_1\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine(kRemovalDone)) << res.stdoutText;
    EXPECT_TRUE(res.hasLine(kIndexUnfit)) << res.stdoutText;
    EXPECT_EQ(pairRows(work(), "D"), (Strings{"1"}));
}

TEST_F(DuplicateScenario, IndexThatDoesNotFitStopsBothModes) {
    const std::string search = "press Win_A Button_a15\npress Win3 BUTTON_1\nclose Win3\n";
    const std::string removal = "press Win_A Button_a13\npress Win3 BUTTON_1\nclose Win3\n";
    for (const std::string& mode : {search, removal}) {
        SCOPED_TRACE(mode);
        writePair(work(), "base", {doc("1", "555"), doc("2", "555")});
        fs::remove(work() / "double.txt");
        // Missing.
        ScenarioResult res = runSteps(mode);
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine(kIndexUnfit)) << res.stdoutText;
        // Built over two records, then a third document and its twin appended.
        res = runSteps(kBuildIndexes);
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        writePair(work(), "base", {doc("1", "555"), doc("2", "555"), doc("3", "555")});
        res = runSteps(mode);
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine(kIndexUnfit)) << res.stdoutText;
        EXPECT_EQ(pairRows(work(), "D"), (Strings{"1", "2", "3"}));
        EXPECT_EQ(column(work() / "base.db1", "SSEEK"), (Strings{"", "", ""}));
        EXPECT_FALSE(fs::exists(work() / "double.txt"));
        fs::remove(work() / "i11.hsx");
    }
}

}  // namespace
