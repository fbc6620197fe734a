// Start-up of the real search program: title, refusals, the fatal checks of
// the collection opening and the bare window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "arv3/shell_scenario_fixture.h"
#include "platform/kit/instance/startup_mutex.h"
#include "platform/table/table.h"

namespace arv3::testing {
namespace {

const std::string kViewerLeftOpen =
    "box STOP_ICO|Ошибка|Не удается запустить программу. Возможно у вас остались не закрыты "
    "документы после предыдущего сеанса работы.";
const std::string kSettingsVersion =
    "box STOP_ICO|Ошибка|Версия баз данных не соответствует версии программы. Программа не "
    "может быть запущена. Обратитесь к разработчику.";
const std::string kCollectionVersion =
    "box STOP_ICO|Ошибка|Версия баз данных не соответствует версии программы. Выберите другую "
    "базу или обратитесь к разработчику.";

bool hasBox(const ScenarioResult& r) {
    for (const std::string& l : r.lines)
        if (l.rfind("box ", 0) == 0) return true;
    return false;
}

TEST_F(Arv3Scenario, MainWindowWithItsTitle) {
    write({}, sample());
    const ScenarioResult res = runScenario(run("windows\nclose Win_1\n"));
    EXPECT_EQ(res.exitCode, 0) << res.stderrText;
    EXPECT_TRUE(res.hasLine("window Win_1\t" + title())) << res.stdoutText;
    EXPECT_FALSE(hasBox(res)) << res.stdoutText;
}

TEST_F(Arv3Scenario, StartUpFailures) {
    struct Case {
        const char* name;
        double settingsVersion;
        double collectionVersion;
        const char* key;
        bool holdViewer;
        std::string box;  // empty: none
        bool bareWindow;
    } const cases[] = {
        {"viewer left open", 1.56, 1.56, "/-/", true, kViewerLeftOpen, false},
        {"settings version 0", 0, 1.56, "/-/", false, kSettingsVersion, false},
        {"missing collection folder", 1.56, 1.56, "gone", false, "", true},
        // The bare window's chooser then finds no collection of this version: the run ends.
        {"collection of another version", 1.56, 1.50, "/-/", false, kCollectionVersion, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(program());
        FixtureSettings settings;
        settings.NV = c.settingsVersion;
        settings.IS_BASE = c.key;
        FixtureCollection collection = sample();
        collection.NV = c.collectionVersion;
        write(settings, collection);
        // A running viewer holds browser.set open shared.
        std::unique_ptr<table::Table> viewer;
        if (c.holdViewer) {
            auto t =
                table::Table::open((program() / "browser.set").string(), {table::Share::Shared});
            ASSERT_TRUE(t.isOk());
            viewer = std::move(*t);
        }
        const ScenarioResult res = runScenario(run("windows\nget Win_1 LABEL_NAME\nclose Win_1\n"));
        EXPECT_EQ(res.exitCode, c.bareWindow ? 3 : 0) << res.stdoutText << res.stderrText;
        if (c.box.empty()) {
            EXPECT_FALSE(hasBox(res)) << res.stdoutText;
        } else {
            EXPECT_TRUE(res.hasLine(c.box)) << res.stdoutText;
        }
        EXPECT_EQ(res.hasLine("window Win_1\t" + title()), c.bareWindow) << res.stdoutText;
        // The bare window holds no controls.
        if (c.bareWindow) {
            EXPECT_TRUE(res.hasLine("error no control Win_1.LABEL_NAME"));
        }
    }
}

TEST_F(Arv3Scenario, DamagedTablesEndThroughTheErrorHandler) {
    for (const char* file : {"config.set", "ctf19.set", "base.set", "base.db1"}) {
        SCOPED_TRACE(file);
        fs::remove_all(program());
        write({}, sample());
        std::ofstream(program() / file, std::ios::trunc) << "not a table";
        const ScenarioResult res = runScenario(run("windows\nclose Win_1\n"));
        EXPECT_EQ(res.exitCode, 1) << res.stdoutText;
        ASSERT_FALSE(res.lines.empty());
        EXPECT_EQ(res.lines.front().rfind("box stop|Program Error|", 0), 0u) << res.stdoutText;
        EXPECT_FALSE(res.hasLine("window Win_1\t" + title()));
    }
}

TEST_F(Arv3Scenario, CommandLineArgumentsStartTheMainWindow) {
    write({}, sample());
    const std::vector<std::vector<std::string>> argumentLists = {
        {"edit"}, {"Delete"}, {"EDITOR"}, {"EDIT", "DELETE"}};
    for (const auto& args : argumentLists) {
        const ScenarioResult res = runScenario(run("windows\nclose Win_1\n", args));
        EXPECT_EQ(res.exitCode, 0) << args[0];
        EXPECT_TRUE(res.hasLine("window Win_1\t" + title())) << args[0] << res.stdoutText;
    }
}

TEST_F(Arv3Scenario, SecondStartRaisesTheFirstAndEnds) {
    write({}, sample());
    ScenarioResult first;
    std::thread t([&] { first = runScenario(run("sleep 6000\nwindows\nclose Win_1\n")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const ScenarioResult second = runScenario(run("windows\nclose Win_1\n"));
    t.join();
    EXPECT_EQ(second.exitCode, 0) << second.stderrText;
    EXPECT_TRUE(second.lines.empty()) << second.stdoutText;
    EXPECT_EQ(first.exitCode, 0) << first.stderrText;
    EXPECT_TRUE(first.hasLine("window Win_1\t" + title())) << first.stdoutText;
}

TEST_F(Arv3Scenario, SecondCopyByTheMutexGetsTheStopBox) {
    write({}, sample());
    ::setenv("XDG_RUNTIME_DIR", runtimeFolder().c_str(), 1);
    const std::string path = fs::canonical(ARV3_BINARY).string();
    kit::StartupMutex held(path);
    ASSERT_TRUE(held.acquired()) << held.error();
    const ScenarioResult res = runScenario(run("windows\n"));
    EXPECT_EQ(res.exitCode, 0) << res.stderrText;
    EXPECT_TRUE(res.hasLine("box stop|Стоп|Попытка запуска второй копии программы:\\n" + path +
                            "\\nОтказано в запуске\\nПрограмма уже запущена"))
        << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win_1\t" + title()));
}

TEST_F(Arv3Scenario, LeftoverUpdateFilesOnAWritableDiskOnly) {
    for (const bool writable : {false, true}) {
        SCOPED_TRACE(writable);
        write({}, sample());
        // The updater lies here as the program file arv3_upgrade.
        for (const char* name : {"upgrade.arv", "arv3_upgrade", "new.arv"})
            std::ofstream(program() / name) << "x";
        const ScenarioResult res = runScenario(
            run("close Win_1\n", {}, {{"OS_TEST_FREE_SPACE", writable ? "1000" : "0"}}));
        EXPECT_EQ(res.exitCode, 0) << res.stdoutText;
        for (const char* name : {"upgrade.arv", "arv3_upgrade", "new.arv"})
            EXPECT_EQ(fs::exists(program() / name), !writable) << name;
    }
}

}  // namespace
}  // namespace arv3::testing
