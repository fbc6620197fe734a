// The main search window of the real search program over fixture collections.
#include <gtest/gtest.h>

#include "arv3/shell_scenario_fixture.h"
#include "platform/table/table.h"
#include "platform/text/codepage.h"

namespace arv3::testing {
namespace {

// A value of the program's config.set after the run.
double storedNumber(const fs::path& program, const char* field) {
    auto t = table::Table::open((program / "config.set").string());
    EXPECT_TRUE(t.isOk());
    return t.isOk() ? *(*t)->getNumber(field) : -1;
}

std::vector<bool> storedStrictFlags(const fs::path& program) {
    auto t = table::Table::open((program / "config.set").string());
    EXPECT_TRUE(t.isOk());
    std::vector<bool> flags;
    for (const char* f : {"SC_MPG", "SC_F72", "SC_F54", "SC_F57", "SC_F54EN", "SC_F57EN"})
        flags.push_back(t.isOk() && *(*t)->getLogical(f));
    return flags;
}

std::vector<std::string> linesStarting(const ScenarioResult& r, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : r.lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST_F(Arv3Scenario, CollectionLabelsAndValueLists) {
    FixtureSettings settings;
    settings.STR_MAS = 500;
    write(settings, sample());
    const ScenarioResult res =
        runScenario(run("get Win_1 LABEL_NAME\nget Win_1 LABEL_NAME2\nget Win_1 LABEL_BASEDOC\n"
                        "get Win_1 LABEL_ALLDOC\nget Win_1 TEXT_C500\nget Win_1 LABEL_004\n"
                        "get Win_1 Button_041\nget Win_1 Grid_1\ndump Win_1 cmb_1\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    for (const char* line :
         {"value Win_1.LABEL_NAME=Изобретения России", "value Win_1.LABEL_NAME2=Выпуск 1",
          "value Win_1.LABEL_BASEDOC=В базе содержится 4 документа.",
          "value Win_1.LABEL_ALLDOC=Показано документов: 0", "value Win_1.TEXT_C500=500",
          "value Win_1.LABEL_004=1-е МПК (51)", "value Win_1.Button_041=Все МПК (51)",
          "value Win_1.Grid_1=0"})
        EXPECT_TRUE(res.hasLine(line)) << line << "\n" << res.stdoutText;
    EXPECT_EQ(linesStarting(res, "row "),
              (std::vector<std::string>{"row 1: ", "row 2: RU", "row 3: SU"}));
}

TEST_F(Arv3Scenario, TitleSearchWithACountry) {
    write({}, sample());
    const ScenarioResult res = runScenario(
        run("set Win_1 cmb_6 способ\nset Win_1 cmb_1 ru\npress Win_1 Button_S01\n"
            "dump Win_1 Grid_1\nget Win_1 LABEL_ALLDOC\nget Win_1 cmb_6\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_EQ(linesStarting(res, "row "),
              (std::vector<std::string>{"row 1: A61K 31/00\tRU 2001001     \tC1\t1"}))
        << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_1.LABEL_ALLDOC=Показано документов: 1")) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_1.cmb_6=СПОСОБ")) << res.stdoutText;
}

TEST_F(Arv3Scenario, StartUpListAndTheAllDocumentsButton) {
    FixtureCollection collection = sample();
    collection.L_ISLB = true;
    write({}, collection);
    const ScenarioResult res =
        runScenario(run("get Win_1 LABEL_ALLDOC\nset Win_1 cmb_2 999\npress Win_1 Button_S01\n"
                        "get Win_1 LABEL_ALLDOC\npress Win_1 Button_b00\ndump Win_1 Grid_1\n"
                        "get Win_1 LABEL_ALLDOC\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_EQ(res.indexOf("value Win_1.LABEL_ALLDOC=Показано документов: 4"), 0) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_1.LABEL_ALLDOC=Ничего не найдено.")) << res.stdoutText;
    const auto rows = linesStarting(res, "row ");
    ASSERT_EQ(rows.size(), 4u) << res.stdoutText;
    EXPECT_EQ(rows[2], "row 3: A61K 35/00\tSU 100200      \tA1\t3");
    EXPECT_EQ(res.lines.back(), "value Win_1.LABEL_ALLDOC=Показано документов: 4");
}

TEST_F(Arv3Scenario, ClearButtons) {
    write({}, sample());
    const ScenarioResult res = runScenario(
        run("set Win_1 cmb_4 фильтр\nset Win_1 cmb_6 вода\npress Win_1 Button_005\n"
            "get Win_1 cmb_4\nget Win_1 cmb_6\npress Win_1 Button_S02\nget Win_1 cmb_6\n"
            "press Win_1 Button_S01\nget Win_1 LABEL_ALLDOC\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_1.cmb_4=")) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_1.cmb_6=ВОДА")) << res.stdoutText;
    EXPECT_EQ(res.lines[2], "value Win_1.cmb_6=") << res.stdoutText;
    // Every search string is empty: nothing is searched.
    EXPECT_TRUE(res.hasLine("value Win_1.LABEL_ALLDOC=Ничего не найдено.")) << res.stdoutText;
}

TEST_F(Arv3Scenario, EnterMovesTheFocusOn) {
    write({}, sample());
    // Enter in cmb_5 moves the focus to its "x" button, which Space then presses.
    const ScenarioResult res = runScenario(
        run("set Win_1 cmb_5 волков\nkey Win_1 Enter\nget Win_1 cmb_5\nkey Win_1 Space\n"
            "get Win_1 cmb_5\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_EQ(res.lines,
              (std::vector<std::string>{"value Win_1.cmb_5=ВОЛКОВ", "value Win_1.cmb_5="}));
}

TEST_F(Arv3Scenario, StrictMatchBoxes) {
    write({}, sample());
    const ScenarioResult res = runScenario(
        run("press Win_1 Check_F71\nget Win_1 Check_F71\nget Win_1 Check_F72\n"
            "press Win_1 Check_F72\nget Win_1 Check_F71\nget Win_1 Check_F72\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_EQ(res.lines,
              (std::vector<std::string>{"value Win_1.Check_F71=.F.", "value Win_1.Check_F72=.T.",
                                        "value Win_1.Check_F71=.T.", "value Win_1.Check_F72=.F."}));
    EXPECT_EQ(storedStrictFlags(program()),
              (std::vector<bool>{true, false, true, true, true, true}));
}

// Setting a box to the state it shows clicks nothing; setting it to the
// other state is the user's click.
TEST_F(Arv3Scenario, SettingABoxToItsStateLeavesIt) {
    write({}, sample());
    const ScenarioResult res = runScenario(
        run("set Win_1 Check_F71 .T.\nset Win_1 Check_F72 .F.\nset Win_1 Check_F72 .F.\n"
            "get Win_1 Check_F71\nget Win_1 Check_F72\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_EQ(res.lines,
              (std::vector<std::string>{"value Win_1.Check_F71=.T.", "value Win_1.Check_F72=.F."}));
    EXPECT_EQ(storedStrictFlags(program()),
              (std::vector<bool>{true, false, true, true, true, true}));
}

TEST_F(Arv3Scenario, LooseBoxesAtStartAllTurnStrict) {
    FixtureSettings settings;
    std::fill(std::begin(settings.strict), std::begin(settings.strict) + 4, false);
    write(settings, sample());
    const ScenarioResult res = runScenario(run("press Win_1 Check_F54en\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_EQ(storedStrictFlags(program()),
              (std::vector<bool>{true, true, true, true, false, true}));
}

TEST_F(Arv3Scenario, ResultCapStoredUpTo50000) {
    write({}, sample());
    const ScenarioResult res =
        runScenario(run("set Win_1 TEXT_C500 6000\nset Win_1 TEXT_C500 60000\nget Win_1 TEXT_C500\n"
                        "close Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_1.TEXT_C500=60000"));
    EXPECT_EQ(storedNumber(program(), "STR_MAS"), 6000);
}

TEST_F(Arv3Scenario, ResultCapTakesDigitsOnly) {
    write({}, sample());
    const ScenarioResult res =
        runScenario(run("set Win_1 TEXT_C500 -7.5\nget Win_1 TEXT_C500\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("value Win_1.TEXT_C500=75")) << res.stdoutText;
    EXPECT_EQ(storedNumber(program(), "STR_MAS"), 75);
}

TEST_F(Arv3Scenario, ReadOnlyMediumKeepsCapAndFlagsForTheRun) {
    FixtureSettings settings;
    settings.STR_MAS = 1;
    write(settings, sample());
    const ScenarioResult res = runScenario(
        run("get Win_1 TEXT_C500\nset Win_1 cmb_6 способ\npress Win_1 Button_S01\n"
            "get Win_1 LABEL_ALLDOC\nset Win_1 TEXT_C500 0\npress Win_1 Button_S01\n"
            "get Win_1 LABEL_ALLDOC\npress Win_1 Check_F71\nget Win_1 Check_F71\nclose Win_1\n",
            {}, {{"OS_TEST_FREE_SPACE", "0"}}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_EQ(res.lines, (std::vector<std::string>{
                             "value Win_1.TEXT_C500=1",
                             "value Win_1.LABEL_ALLDOC=Показано документов: 1",
                             "value Win_1.LABEL_ALLDOC=Показано документов: 2",
                             "value Win_1.Check_F71=.F.",
                         }));
    EXPECT_EQ(storedNumber(program(), "STR_MAS"), 1);
    EXPECT_EQ(storedStrictFlags(program()), std::vector<bool>(6, true));
}

TEST_F(Arv3Scenario, IpcModeSwitch) {
    write({}, sample());
    const ScenarioResult res =
        runScenario(run("press Win_1 Button_041\nget Win_1 LABEL_004\nget Win_1 Button_041\n"
                        "dump Win_1 cmb_3\npress Win_1 Button_041\nget Win_1 LABEL_004\n"
                        "get Win_1 Button_041\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText;
    EXPECT_EQ(res.lines[0], "value Win_1.LABEL_004=Все МПК");
    EXPECT_EQ(res.lines[1], "value Win_1.Button_041=1-е МПК");
    EXPECT_EQ(linesStarting(res, "row ").size(), 4u);
    EXPECT_EQ(res.lines[res.lines.size() - 2], "value Win_1.LABEL_004=1-е МПК");
    EXPECT_EQ(res.lines.back(), "value Win_1.Button_041=Все МПК");
}

TEST_F(Arv3Scenario, MenusOfBothMedia) {
    struct Case {
        const char* freeSpace;
        int exitCode;
    } const cases[] = {{"1000", 0}, {"0", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeSpace);
        write({}, sample());
        const ScenarioResult res =
            runScenario(run("get Win_1 PRE_HELP2\nget Win_1 PRESELECTBASE\nclose Win_1\n", {},
                            {{"OS_TEST_FREE_SPACE", c.freeSpace}}));
        EXPECT_EQ(res.exitCode, c.exitCode) << res.stdoutText;
        EXPECT_TRUE(res.hasLine("value Win_1.PRE_HELP2=О программе")) << res.stdoutText;
        EXPECT_EQ(res.hasLine("error no control Win_1.PRESELECTBASE"), c.exitCode == 3)
            << res.stdoutText;
    }
}

}  // namespace
}  // namespace arv3::testing
