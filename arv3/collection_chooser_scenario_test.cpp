// The collection chooser of the real search program over program folders
// with several collections, and the restart through a stand-in starter.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "arv3/chooser_scenario_fixture.h"

namespace arv3::testing {
namespace {

const std::string kRestartBox =
    "box ALERT_ICO|Внимание!|Для смены базы данных программа будет перезапущена.";

std::vector<std::string> rowsOf(const ScenarioResult& r) {
    std::vector<std::string> out;
    for (const std::string& l : r.lines)
        if (l.rfind("row ", 0) == 0) out.push_back(l);
    return out;
}

TEST_F(ChooserScenario, ListOrderVersionFilterAndTheOpenCollectionKept) {
    writeProgramFolder(program(), {});
    addCollection("", "Главная база");
    addCollection("2019", "Сборник 2019");
    addCollection("2021", "Сборник 2021");
    addCollection("old", "Старая версия", 1.50);
    addCollection(".hidden", "Скрытая");
    fs::create_directories(program() / "empty");
    writeStandInStarter();
    const ScenarioResult res = runScenario(
        run("press Win_1 PRESELECTBASE\nwindows\ndump Win_sel List_sel\nget Win_sel List_sel\n"
            "dblclick Win_sel List_sel 1\nwindows\nset Win_1 cmb_6 способ\n"
            "press Win_1 Button_S01\nget Win_1 LABEL_ALLDOC\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    EXPECT_TRUE(res.hasLine("window Win_sel\tВыбор базы данных")) << outputOf(res);
    EXPECT_EQ(rowsOf(res), (std::vector<std::string>{"row 1: " + listed("Главная база"),
                                                     "row 2: " + listed("Сборник 2021"),
                                                     "row 3: " + listed("Сборник 2019")}));
    EXPECT_TRUE(res.hasLine("value Win_sel.List_sel=1")) << outputOf(res);
    // The open collection's row: no restart, the tables open again for the search.
    EXPECT_FALSE(res.hasLine(kRestartBox)) << outputOf(res);
    EXPECT_EQ(std::count(res.lines.begin(), res.lines.end(), "window Win_sel\tВыбор базы данных"),
              1)
        << outputOf(res);
    EXPECT_EQ(res.lines.back(), "value Win_1.LABEL_ALLDOC=Показано документов: 2") << outputOf(res);
    EXPECT_EQ(storedKey(), "/-/");
    EXPECT_FALSE(fs::exists(program() / "starter-argument.txt"));
}

TEST_F(ChooserScenario, AnotherCollectionIsStoredAndStarterStarted) {
    FixtureSettings settings;
    settings.IS_BASE = "base1";
    writeProgramFolder(program(), settings);
    addCollection("base1", "База один");
    addCollection("base10", "База десять");
    writeStandInStarter();
    const ScenarioResult res =
        runScenario(run("press Win_1 PRESELECTBASE\ndump Win_sel List_sel\nget Win_sel List_sel\n"
                        "select Win_sel List_sel 1\nkey Win_sel Enter\nwindows\n"));
    EXPECT_EQ(res.exitCode, 0) << outputOf(res);
    EXPECT_EQ(rowsOf(res), (std::vector<std::string>{"row 1: " + listed("База десять"),
                                                     "row 2: " + listed("База один")}));
    EXPECT_TRUE(res.hasLine("value Win_sel.List_sel=2")) << outputOf(res);
    EXPECT_TRUE(res.hasLine(kRestartBox)) << outputOf(res);
    // The run ends with the choice: no window is left to list.
    EXPECT_FALSE(res.hasLine("window Win_1\t" + title())) << outputOf(res);
    EXPECT_EQ(storedKey(), "base10");
    EXPECT_EQ(starterArgument(), listed("База десять"));
}

// IS_BASE keeps a sub-folder's name in code page 1251; the next run finds the
// folder by it.
TEST_F(ChooserScenario, ASubFolderOfCyrillicNameIsStoredAndOpenedAgain) {
    writeProgramFolder(program(), {});
    addCollection("", "Главная база");
    addCollection("Архив 2020", "Архив");
    writeStandInStarter();
    ScenarioResult res = runScenario(
        run("press Win_1 PRESELECTBASE\nselect Win_sel List_sel 2\nkey Win_sel Enter\n"));
    EXPECT_EQ(res.exitCode, 0) << outputOf(res);
    EXPECT_EQ(storedKey(), text::utf8ToCp1251("Архив 2020"));
    res = runScenario(run("get Win_1 LABEL_NAME\nclose Win_1\n"));
    EXPECT_TRUE(res.hasLine("value Win_1.LABEL_NAME=Архив")) << outputOf(res);
}

// A key that names no listed collection (the sample's empty one) leaves no
// row selected: Enter only closes the chooser and reopens the collection.
TEST_F(ChooserScenario, EnterWithoutASelectedRowRestartsNothing) {
    FixtureSettings settings;
    settings.IS_BASE = "";
    writeProgramFolder(program(), settings);
    addCollection("", "Главная база");
    addCollection("2021", "Сборник 2021");
    writeStandInStarter();
    const ScenarioResult res =
        runScenario(run("press Win_1 PRESELECTBASE\nget Win_sel List_sel\nkey Win_sel "
                        "Enter\nwindows\nset Win_1 cmb_6 способ\npress Win_1 Button_S01\n"
                        "get Win_1 LABEL_ALLDOC\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    EXPECT_FALSE(res.hasLine(kRestartBox)) << outputOf(res);
    EXPECT_FALSE(res.hasLine("window Win_sel\tВыбор базы данных")) << outputOf(res);
    EXPECT_TRUE(res.hasLine("window Win_1\t" + title())) << outputOf(res);
    EXPECT_EQ(res.lines.back(), "value Win_1.LABEL_ALLDOC=Показано документов: 2") << outputOf(res);
    EXPECT_EQ(storedKey(), "");
    EXPECT_FALSE(fs::exists(program() / "starter-argument.txt"));
}

// The fault: the failed start's child kept config.set locked, and the
// reopening ended the program with "in use by another open".
TEST_F(ChooserScenario, AStarterThatCannotStartKeepsTheOpenCollection) {
    FixtureSettings settings;
    settings.IS_BASE = "base1";
    writeProgramFolder(program(), settings);
    addCollection("base1", "База один");
    addCollection("base10", "База десять");
    std::ofstream(program() / "starter") << "not a program";
    fs::permissions(program() / "starter", fs::perms::owner_all, fs::perm_options::add);
    const ScenarioResult res = runScenario(run(
        "press Win_1 PRESELECTBASE\nselect Win_sel List_sel 1\nkey Win_sel Enter\nwindows\n"
        "set Win_1 cmb_6 способ\npress Win_1 Button_S01\nget Win_1 LABEL_ALLDOC\nclose Win_1\n"));
    EXPECT_EQ(res.exitCode, 0) << outputOf(res);
    EXPECT_TRUE(res.hasLine(kRestartBox)) << outputOf(res);
    EXPECT_TRUE(res.hasLine("box STOP_ICO|Ошибка|Не удается запустить программу " +
                            (program() / "starter").string() + ". База данных не сменена."))
        << outputOf(res);
    // The run goes on with its collection: the chooser closed, the search works.
    EXPECT_TRUE(res.hasLine("window Win_1\t" + title())) << outputOf(res);
    EXPECT_FALSE(res.hasLine("window Win_sel\tВыбор базы данных")) << outputOf(res);
    EXPECT_EQ(res.lines.back(), "value Win_1.LABEL_ALLDOC=Показано документов: 2") << outputOf(res);
    EXPECT_EQ(storedKey(), "base1");
}

// The chooser opened by the bare window; on a read-only medium config.set
// cannot take another collection, so the choice leaves the bare window.
TEST_F(ChooserScenario, BareWindowOpensTheChooser) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        fs::remove_all(program());
        FixtureSettings settings;
        settings.IS_BASE = "gone";
        writeProgramFolder(program(), settings);
        addCollection("2020", "Сборник 2020");
        writeStandInStarter();
        const ScenarioResult res = runScenario(
            run("dump Win_sel List_sel\ndblclick Win_sel List_sel 1\nwindows\nclose Win_1\n", {},
                {{"OS_TEST_FREE_SPACE", writable ? "1000" : "0"}}));
        EXPECT_EQ(res.exitCode, 0) << outputOf(res);
        EXPECT_EQ(rowsOf(res), (std::vector<std::string>{"row 1: " + listed("Сборник 2020")}));
        EXPECT_EQ(res.hasLine(kRestartBox), writable) << outputOf(res);
        EXPECT_EQ(res.hasLine("window Win_1\t" + title()), !writable) << outputOf(res);
        EXPECT_FALSE(res.hasLine("window Win_sel\tВыбор базы данных")) << outputOf(res);
        EXPECT_EQ(storedKey(), writable ? "2020" : "gone");
        if (writable) {
            EXPECT_EQ(starterArgument(), listed("Сборник 2020"));
        } else {
            EXPECT_FALSE(fs::exists(program() / "starter-argument.txt"));
        }
    }
}

TEST_F(ChooserScenario, NothingFoundEndsTheProgram) {
    FixtureSettings settings;
    settings.IS_BASE = "gone";
    writeProgramFolder(program(), settings);
    addCollection("", "Старая версия", 1.50);
    const ScenarioResult res = runScenario(run("windows\n"));
    EXPECT_EQ(res.exitCode, 0) << outputOf(res);
    EXPECT_TRUE(res.hasLine("box STOP_ICO|Ошибка|Данных не обнаружено!")) << outputOf(res);
    EXPECT_FALSE(res.hasLine("window Win_1\t" + title())) << outputOf(res);
}

}  // namespace
}  // namespace arv3::testing
