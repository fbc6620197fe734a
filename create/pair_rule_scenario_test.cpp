// Every step of the real builder that reads or writes a pair of twin tables,
// over pairs out of step: without a mark of a killed step saying why, the
// stop box naming the counts, and no byte changed; after the first merge (its
// journal's "between" stage) every step but the second merge is refused and
// changes nothing, whatever the counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "collection/collection_tables.h"
#include "create/collection_fixture.h"
#include "create/pair_fixture.h"
#include "create/scenario_fixture.h"

namespace {

namespace fs = std::filesystem;
using create::testing::CreateScenario;
using create::testing::document;
using create::testing::filesOf;
using create::testing::Row;
using create::testing::twin;
using kit::testing::ScenarioResult;

// Records of base.db1, base.db2, base2.db1, base2.db2; -1: no such table.
struct Counts {
    int db1, db2, sub1 = -1, sub2 = -1;
};

// A layout of the pairs before a step, with the merge journal's lines when
// there is one; `box` the stop box it gets, or empty when the step goes on and
// leaves `after`.
struct Layout {
    Counts before;
    std::string box;
    Counts after{};
    std::string journal = "";
};

struct Step {
    const char* name;
    std::string refused, goesOn;  // scenario lines, the builder closed after them
    std::vector<Layout> layouts;
    std::string boxStart = "box stop|Ошибка|";
};

std::string pairBox(const std::string& stem, int documents, int upper) {
    return "Число записей в " + stem + ".db1 и " + stem + ".db2 различается.\\nЗаписей в " + stem +
           ".db1: " + std::to_string(documents) + ", в " + stem + ".db2: " + std::to_string(upper) +
           ".";
}

std::string awaitsBox(int documents, int upper) {
    return "«Объединение баз - 2» не выполнено: документам, добавленным в base.db1 шагом "
           "«Объединение баз - 1», нет пары в base.db2. Нажмите «Объединение баз - 2».\\nЗаписей "
           "в base.db1: " +
           std::to_string(documents) + ", в base.db2: " + std::to_string(upper) + ".";
}

std::string between(int documents, int upper) {
    return "between\n" + std::to_string(documents) + "\n" + std::to_string(upper) + "\n";
}

// The collection's pair one record apart either way, two apart, and as the
// first merge of one document leaves it.
const std::vector<Layout> kCollectionLayouts = {
    {{3, 4}, pairBox("base", 3, 4)},
    {{4, 2}, pairBox("base", 4, 2)},
    {{3, 2}, pairBox("base", 3, 2)},
    {{4, 3}, awaitsBox(4, 3), {}, between(4, 3)},
};

std::string mergeBox(int documents, int upper, int sourceUpper) {
    return "Число записей в base.db1 не равно сумме записей base.db2 и записей, что берутся из "
           "base2.db2.\\nЗаписей в base.db1: " +
           std::to_string(documents) + ", в base.db2: " + std::to_string(upper) +
           ", берется из base2.db2: " + std::to_string(sourceUpper) + ".";
}

// Titled, so that the deletion of empty documents leaves them.
std::vector<Row> documents(int n) {
    std::vector<Row> rows;
    for (int i = 1; i <= n; ++i) rows.push_back(document(std::to_string(i), false, {{"F54", "t"}}));
    return rows;
}

std::vector<Row> twins(int n) {
    std::vector<Row> rows;
    for (int i = 1; i <= n; ++i) rows.push_back(twin(std::to_string(i)));
    return rows;
}

int count(const fs::path& table) {
    return fs::exists(table) ? int(create::testing::recordCount(table)) : -1;
}

class PairRuleScenario : public CreateScenario {
  protected:
    void lay(const Counts& c) {
        for (const char* f : {"base.db1", "base.db2", "base.fpt", "base2.db1", "base2.db2",
                              "base2.fpt", "base.merge"})
            fs::remove(work() / f);
        namespace t = create::testing;
        t::writeTable(work() / "base.db1", collection::kDocumentRecord, documents(c.db1));
        t::writeTable(work() / "base.db2", collection::kUpperCaseRecord, twins(c.db2));
        if (c.sub1 >= 0)
            t::writeTable(work() / "base2.db1", collection::kDocumentRecord, documents(c.sub1));
        if (c.sub2 >= 0)
            t::writeTable(work() / "base2.db2", collection::kUpperCaseRecord, twins(c.sub2));
    }

    void runStep(const Step& step) {
        {
            create::testing::InFolder in(work());
            ASSERT_TRUE(collection::BASESET());
        }
        create::testing::writeTable(work() / "sp1.dbf", collection::kDocumentRecord, {});
        for (const Layout& l : step.layouts) {
            const Counts& c = l.before;
            SCOPED_TRACE(std::string(step.name) + " over " + std::to_string(c.db1) + "/" +
                         std::to_string(c.db2) + " " + std::to_string(c.sub1) + "/" +
                         std::to_string(c.sub2));
            lay(c);
            if (!l.journal.empty()) std::ofstream(work() / "base.merge") << l.journal;
            const auto before = filesOf(work());
            const bool refused = !l.box.empty();
            const ScenarioResult res =
                runScenario(run((refused ? step.refused : step.goesOn) + "close Win_A\n"));
            ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
            if (refused) {
                EXPECT_TRUE(res.hasLine(step.boxStart + l.box)) << res.stdoutText;
                EXPECT_EQ(filesOf(work()), before);
                continue;
            }
            for (const std::string& box : create::testing::boxes(res)) {
                EXPECT_EQ(box.find("Число записей"), std::string::npos) << box;
            }
            const Counts a = l.after;
            EXPECT_EQ(count(work() / "base.db1"), a.db1);
            EXPECT_EQ(count(work() / "base.db2"), a.db2);
            EXPECT_EQ(count(work() / "base2.db1"), a.sub1);
            EXPECT_EQ(count(work() / "base2.db2"), a.sub2);
        }
    }
};

// A main-window button whose step opens no window of its own.
Step plain(const char* name, const std::string& button) {
    const std::string press = "press Win_A " + button + "\n";
    return {name, press, press, kCollectionLayouts};
}

// A step that checks the pair when its operation window opens.
Step checkedAtOpen(const char* name, const std::string& button) {
    const std::string press = "press Win_A " + button + "\n";
    return {name, press, press + "close Win3\n", kCollectionLayouts};
}

// A step that checks the pair when its start button is pressed.
Step checkedAtStart(const char* name, const std::string& button, const std::string& done = "") {
    const std::string start = "press Win_A " + button + "\npress Win3 BUTTON_1\n";
    const std::string wait = done.empty() ? "" : "waitfor 20 Win3 LABEL_D6 " + done + "\n";
    return {name, start + "close Win3\n", start + wait + "close Win3\n", kCollectionLayouts};
}

// Every step that checks the collection's pair, as each refuses it.
std::vector<Step> collectionSteps() {
    const std::string subset = "press Win_A Button_b13\npress win_1 Btn_1\nclose win_1\n";
    Step cut{"subset", subset, subset, kCollectionLayouts};
    return {checkedAtOpen("copy", "Button_a05"),
            checkedAtOpen("catalogues", "Button_a11"),
            checkedAtOpen("indexes", "Button_a12"),
            plain("empty documents", "Button_b05"),
            plain("one country", "Button_b06"),
            plain("pack", "Button_a16"),
            checkedAtStart("duplicate search", "Button_a15"),
            checkedAtStart("duplicate removal", "Button_a13"),
            cut,
            plain("name check", "Button_b10"),
            plain("name repair", "Button_b11"),
            checkedAtStart("picture loading", "Button_a08",
                           "Всего добавлено файлов 0. Добавление завершено.")};
}

TEST_F(PairRuleScenario, EveryStepOverTheCollectionPair) {
    for (const Step& step : collectionSteps()) runStep(step);
}

TEST_F(PairRuleScenario, Merges) {
    const std::string first = "press Win_A Button_b02\n", second = "press Win_A Button_b03\n";
    runStep({"first merge",
             first,
             first + "close Win3\n",
             {
                 {{3, 4, 2, 2}, pairBox("base", 3, 4)},
                 {{4, 2, 2, 2}, pairBox("base", 4, 2)},
                 {{3, 2, 2, 2}, pairBox("base", 3, 2)},
                 {{3, 2, 1, 1}, awaitsBox(3, 2), {}, between(3, 2)},
                 {{2, 2, 2, 3}, pairBox("base2", 2, 3)},
                 {{2, 2, 4, 2}, pairBox("base2", 4, 2)},
                 {{2, 2, 3, 2}, pairBox("base2", 3, 2)},
                 {{2, 2, 2, 2}, "", {2, 2, 2, 2}},
             }});
    // The second merge takes the collection's pair as the first has left it:
    // the journal's "between" counts, and base.db1 ahead by the source's
    // twins, no more and no less.
    const std::string unfit =
        "Файл base.merge не соответствует базе данных: после шага «Объединение баз - 1» записей "
        "в base.db1 было 4, сейчас 5; в base.db2 было 2, сейчас 2. Ничего не изменено.\\nЕсли "
        "записи base.db1 и base.db2 верны, удалите файл base.merge; иначе восстановите базу из "
        "копии.";
    const std::string putBack =
        "\\nВерните файлы base2.db1 и base2.db2, из которых шло объединение, и нажмите "
        "«Объединение баз - 2» снова.";
    runStep({"second merge",
             second,
             second + "close Win3\n",
             {
                 {{4, 2, 2, 2}, pairBox("base", 4, 2)},
                 {{2, 2, 2, 2},
                  "В base.db1 нет документов, ждущих записей base2.db2: «Объединение баз - 2» "
                  "уже выполнено или «Объединение баз - 1» не выполнялось. Ничего не изменено."},
                 {{5, 2, 2, 2}, unfit, {}, between(4, 2)},
                 {{5, 2, 2, 2}, mergeBox(5, 2, 2) + putBack, {}, between(5, 2)},
                 {{4, 2, 2, 3}, pairBox("base2", 2, 3), {}, between(4, 2)},
                 {{4, 2, 4, 2}, pairBox("base2", 4, 2), {}, between(4, 2)},
                 {{4, 2, 2, 2}, "", {4, 2, 2, 2}, between(4, 2)},
             }});
}

// The first merge of one document, then each step that checks the pair: each
// is refused and no record is dropped; the second merge then pairs them.
TEST_F(PairRuleScenario, FirstMergeOfOneDocumentThenEveryStep) {
    const std::string merged =
        "press Win_A Button_b02\npress Win3 BUTTON_1\n"
        "waitfor 20 Win3 LABEL_D6 Всего строк 1. Импорт файла закончен.\n"
        "close Win3\n";
    {
        create::testing::InFolder in(work());
        ASSERT_TRUE(collection::BASESET());
    }
    create::testing::writeTable(work() / "sp1.dbf", collection::kDocumentRecord, {});
    lay({3, 3, 1, 1});
    ASSERT_EQ(runScenario(run(merged + "close Win_A\n")).exitCode, 0);
    for (const Step& step : collectionSteps()) {
        SCOPED_TRACE(step.name);
        const auto before = filesOf(work());
        const ScenarioResult res = runScenario(run(step.refused + "close Win_A\n"));
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_TRUE(res.hasLine(step.boxStart + awaitsBox(4, 3))) << res.stdoutText;
        EXPECT_EQ(filesOf(work()), before);
    }
    const ScenarioResult res = runScenario(
        run("press Win_A Button_b03\npress Win3 BUTTON_1\n"
            "waitfor 20 Win3 LABEL_D6 Всего строк 1. Импорт файла закончен.\nclose Win3\n"
            "close Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_EQ(count(work() / "base.db1"), 4);
    EXPECT_EQ(count(work() / "base.db2"), 4);
    EXPECT_FALSE(fs::exists(work() / "base.merge"));
}

}  // namespace
