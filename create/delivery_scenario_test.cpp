// The delivery step of the real builder: the card template and the end-user
// programs of this build written into the program folder with their dates,
// and the settings tables created afresh.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "create/collection_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/os/file_time.h"
#include "platform/table/table.h"

namespace {

namespace fs = std::filesystem;
using create::testing::contents;
using create::testing::CreateScenario;
using create::testing::entries;
using create::testing::makeSettings;
using create::testing::recordCount;
using create::testing::storedNumber;
using create::testing::touch;
using kit::testing::runScenario;
using kit::testing::ScenarioResult;

const char* const kDeliver = "press Win_A Button_b04\npress Win_cr Button_cr1\nclose Win_A\n";

// Every file of the folder with its bytes and last-write time.
std::map<std::string, std::pair<std::string, os::LocalDateTime>> snapshot(const fs::path& folder) {
    std::map<std::string, std::pair<std::string, os::LocalDateTime>> out;
    for (const std::string& name : entries(folder))
        out[name] = {contents(folder / name), os::fileTime((folder / name).string()).value};
    return out;
}

TEST_F(CreateScenario, DeliveryAnsweredNo) {
    makeSettings(work());
    touch(work() / "arv3", "old program");
    const auto before = snapshot(work());
    const ScenarioResult r =
        runScenario(run("press Win_A Button_b04\npress Win_cr Button_cr2\nclose Win_A\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(snapshot(work()), before);
}

TEST_F(CreateScenario, DeliveryTwiceGivesTheSameInstallation) {
    makeSettings(work());
    create::testing::setNumber(work() / "config.set", "FONT_SIZE", 20);
    create::testing::setNumber(work() / "config.set", "NV", 1.56);
    touch(work() / "arv3", "old program");
    touch(work() / "arv", "older program");
    const ScenarioResult first = runScenario(run(kDeliver));
    ASSERT_EQ(first.exitCode, 0) << first.output() << first.stderrText;
    EXPECT_EQ(first.output().find("box "), std::string::npos) << first.output();
    EXPECT_EQ(entries(work()),
              (std::vector<std::string>{"arv", "arv3", "browser.set", "config.set", "doc.set",
                                        "doctemplate.htm", "docview", "starter"}));
    const struct {
        const char* name;
        const char* built;
        int day;
    } written[] = {{"doctemplate.htm", CARD_TEMPLATE, 10},
                   {"starter", STARTER_BINARY, 10},
                   {"docview", DOCVIEW_BINARY, 10},
                   {"arv3", ARV3_BINARY, 16}};
    for (const auto& w : written) {
        EXPECT_TRUE(contents(work() / w.name) == contents(w.built)) << w.name;
        EXPECT_EQ(os::fileTime((work() / w.name).string()).value,
                  (os::LocalDateTime{2021, 3, w.day, 0, 0, 0}))
            << w.name;
    }
    for (const char* program : {"starter", "docview", "arv3"})
        EXPECT_EQ(::access((work() / program).c_str(), X_OK), 0) << program;
    EXPECT_EQ(contents(work() / "arv"), "older program");
    EXPECT_EQ(os::fileTime((work() / "arv").string()).value, (os::LocalDateTime{2021, 3, 10}));
    EXPECT_DOUBLE_EQ(storedNumber(work() / "config.set", "FONT_SIZE"), 12);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "config.set", "NV"), 0);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "browser.set", "B_LEFT"), 430);
    EXPECT_EQ(recordCount(work() / "doc.set"), 0u);

    const auto once = snapshot(work());
    const ScenarioResult second = runScenario(run(kDeliver));
    ASSERT_EQ(second.exitCode, 0) << second.output() << second.stderrText;
    const auto twice = snapshot(work());
    for (const auto& [name, file] : once) {
        ASSERT_TRUE(twice.count(name)) << name;
        EXPECT_TRUE(twice.at(name).first == file.first) << name;
        if (name.find(".set") == std::string::npos) {
            EXPECT_EQ(twice.at(name).second, file.second) << name;
        }
    }
    EXPECT_EQ(twice.size(), once.size());
}

// A viewer holds browser.set: it is named in the box, everything else is
// delivered.
TEST_F(CreateScenario, DeliveryNamesATableHeldElsewhere) {
    makeSettings(work());
    auto held = table::Table::open((work() / "browser.set").string(),
                                   {table::Share::Shared, table::Access::ReadWrite});
    ASSERT_TRUE(held) << held.status().message();
    const ScenarioResult r = runScenario(run(kDeliver));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_TRUE(r.hasLine("box stop|Ошибка|Не удалось записать файл browser.set.")) << r.output();
    EXPECT_TRUE(contents(work() / "arv3") == contents(ARV3_BINARY));
    EXPECT_EQ(recordCount(work() / "doc.set"), 0u);
}

// Part files of the programs that a killed delivery left are erased by the
// next; those of a running process and of other files stay.
TEST_F(CreateScenario, DeliveryErasesThePartFilesOfAKilledOne) {
    makeSettings(work());
    const std::string gone = "999999999", running = std::to_string(::getpid());
    for (const std::string& part :
         {".arv3.part" + gone + "-0", ".docview.part" + gone + "-2",
          ".doctemplate.htm.part" + gone + "-1", ".arv3.part" + running + "-0",
          ".index.html.part" + gone + "-0"})
        touch(work() / part);
    const ScenarioResult r = runScenario(run(kDeliver));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(entries(work()), (std::vector<std::string>{".arv3.part" + running + "-0",
                                                         ".index.html.part" + gone + "-0", "arv3",
                                                         "browser.set", "config.set", "doc.set",
                                                         "doctemplate.htm", "docview", "starter"}));
}

// A copy into the collection that did not finish: nothing is delivered.
TEST_F(CreateScenario, DeliveryRefusesACollectionWhoseCopyDidNotFinish) {
    makeSettings(work());
    touch(work() / "base.copy", "copy\n0\n0\n");
    const auto before = snapshot(work());
    const ScenarioResult r = runScenario(run("press Win_A Button_b04\nwindows\nclose Win_A\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_TRUE(
        r.hasLine("box stop|Ошибка|«Перекодировка в UTF8» не завершена: в base.db1 и base.db2 "
                  "только часть записей sp1.dbf. Нажмите «Перекодировка в UTF8» снова.\\n"
                  "Шаг «Создание внешних файлов» не выполнен."))
        << r.output();
    EXPECT_EQ(r.output().find("window Win_cr"), std::string::npos) << r.output();
    EXPECT_EQ(snapshot(work()), before);
}

TEST_F(CreateScenario, FileDatesWithoutTheFiles) {
    touch(work() / "other.exe");
    const auto before = snapshot(work());
    const ScenarioResult r = runScenario(run("press Win_A Button_b18\nclose Win_A\n"));
    ASSERT_EQ(r.exitCode, 0) << r.output() << r.stderrText;
    EXPECT_EQ(r.output().find("box "), std::string::npos) << r.output();
    EXPECT_EQ(snapshot(work()), before);
}

}  // namespace
