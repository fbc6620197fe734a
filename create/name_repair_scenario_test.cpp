// Checking and repairing garbled accented letters in names, in the staging
// table and in base.db1, through the real builder.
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
using create::testing::Row;
using create::testing::writeTable;
using kit::testing::ScenarioResult;
using text::cp1251ToUtf8;
using text::utf8ToCp1251;
using Strings = std::vector<std::string>;

// A name whose UTF-8 letters the source handed over as 1251 characters, as the
// staging table holds it; shown (and stored in base.db1) as cp1251ToUtf8 of it.
std::string garbled(const std::string& utf8) {
    return utf8;
}

// Applicants and inventors of three documents, in the staging table's form.
struct Names {
    std::string f71, f72;
};
const std::vector<Names> kNames = {
    {garbled("MÄller"), garbled("ä ä ö")},
    {utf8ToCp1251("Гёте Иван"), utf8ToCp1251("ГЁabc")},
    {garbled("Ørsted"), "Smith"},
};

std::vector<Row> rows(bool collectionForm) {
    std::vector<Row> out;
    int n = 0;
    for (const Names& names : kNames) {
        ++n;
        auto form = [&](const std::string& s) { return collectionForm ? cp1251ToUtf8(s) : s; };
        out.push_back(Row{{{"F11", std::to_string(100 * n)},
                           {"F19", n == 2 ? "RU" : "DE"},
                           {"F71", form(names.f71)},
                           {"F72", form(names.f72)}}});
    }
    return out;
}

// A box line as the scenario runner prints a 1251 text.
std::string alert(const std::vector<std::string>& lines1251) {
    std::string text;
    for (const std::string& l : lines1251) text += (text.empty() ? "" : "\\n") + cp1251ToUtf8(l);
    return "box ALERT_ICO||" + text;
}

class NameRepairScenario : public CreateScenario {
  protected:
    ScenarioResult press(const std::string& lines) {
        return runScenario(run(lines + "close Win_A\n"));
    }
    fs::path sp1() const { return work() / "sp1.dbf"; }
    fs::path db1() const { return work() / "base.db1"; }
};

TEST_F(NameRepairScenario, StagingCheckShowsEveryGarbledLetterOnce) {
    writeTable(sp1(), collection::kDocumentRecord, rows(false));
    const ScenarioResult res = press("press Win_A Button_a03\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    const std::string ae = garbled("Ä"), a = garbled("ä"), o = garbled("ö");
    EXPECT_EQ(boxes(res),
              (Strings{
                  alert({kNames[0].f71, ae, "1", "71", "DE 100"}),
                  alert({kNames[0].f72, a, "1", "72", "DE 100"}),
                  alert({kNames[0].f72, o, "1", "72", "DE 100"}),
                  // "Гёте Иван" is Russian; "ГЁabc" is not, so it is shown with its share.
                  alert({kNames[1].f72, utf8ToCp1251("ГЁ"), "2", "72", "RU 200", "RUS - 40.00"}),
                  alert({kNames[2].f71, garbled("Ø"), "3", "71", "DE 300"}),
                  "box info||Просмотр завершен.",
              }));
}

TEST_F(NameRepairScenario, CancelAtTheFirstAlertEndsTheCheck) {
    writeTable(sp1(), collection::kDocumentRecord, rows(false));
    const ScenarioResult res = press("answer Отмена\npress Win_A Button_a03\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine("pressed Отмена")) << res.stdoutText;
    EXPECT_EQ(boxes(res), (Strings{alert({kNames[0].f71, garbled("Ä"), "1", "71", "DE 100"}),
                                   "box info||Просмотр завершен."}));
}

TEST_F(NameRepairScenario, RepairsInBothTables) {
    const Strings f71 = {"M&#196;ller", "Гёте Иван", "&#216;rsted"};
    const Strings f72 = {"&#228; &#228; &#246;", "&#232;abc", "Smith"};
    // Staging: code page 1251.
    writeTable(sp1(), collection::kDocumentRecord, rows(false));
    ScenarioResult res = press("press Win_A Button_a04\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(boxes(res), (Strings{"box info||Исправление завершено."}));
    Strings stored71, stored72;
    for (const std::string& s : column(sp1(), "F71")) stored71.push_back(cp1251ToUtf8(s));
    for (const std::string& s : column(sp1(), "F72")) stored72.push_back(cp1251ToUtf8(s));
    EXPECT_EQ(stored71, f71);
    EXPECT_EQ(stored72, f72);

    // The collection: UTF-8, repaired twice; base.db2 is not touched.
    create::testing::writePair(work(), "base", rows(true));
    const std::string twins = table::test::readFile((work() / "base.db2").string());
    res = press("press Win_A Button_b11\npress Win_A Button_b11\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(boxes(res),
              (Strings{"box info||Исправление завершено.", "box info||Исправление завершено."}));
    EXPECT_EQ(column(db1(), "F71"), f71);
    EXPECT_EQ(column(db1(), "F72"), f72);
    EXPECT_EQ(table::test::readFile((work() / "base.db2").string()), twins);
}

TEST_F(NameRepairScenario, CollectionCheckShowsEveryLetterInItsConvertedForm) {
    create::testing::writePair(work(), "base", rows(true));
    const ScenarioResult res = press("press Win_A Button_b10\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    auto shown = [](const std::string& f) { return cp1251ToUtf8(f); };  // UTF-8 bytes as 1251
    EXPECT_EQ(boxes(res), (Strings{
                              alert({shown(kNames[0].f71), "1", "71", "DE 100"}),
                              alert({shown(kNames[0].f72), "1", "72", "DE 100"}),
                              alert({shown(kNames[0].f72), "1", "72", "DE 100"}),
                              alert({shown(kNames[1].f71), "2", "71", "RU 200"}),
                              alert({shown(kNames[1].f72), "2", "72", "RU 200"}),
                              alert({shown(kNames[2].f71), "3", "71", "DE 300"}),
                              "box info||Просмотр завершен.",
                          }));
}

TEST_F(NameRepairScenario, MissingOrHeldTableIsNamedAndNothingChanges) {
    ScenarioResult res = press("press Win_A Button_a04\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(boxes(res),
              (Strings{"box stop|Ошибка|Таблица sp1.dbf не найдена. Ничего не изменено."}));

    create::testing::writePair(work(), "base", rows(true));
    const std::string before = table::test::readFile(db1().string());
    auto held = table::Table::open(db1().string());
    ASSERT_TRUE(held);
    res = press("press Win_A Button_b11\n");
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(
        boxes(res),
        (Strings{
            "box stop|Ошибка|Таблица base.db1 занята другой программой. Ничего не изменено."}));
    held.value().reset();
    EXPECT_EQ(table::test::readFile(db1().string()), before);
}

}  // namespace
