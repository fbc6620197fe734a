// Folders closed to writing by their permissions: a collection that is only
// read works as on a read-only medium; a program folder that must be written
// is named in one box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>

#include "arv3/shell_scenario_fixture.h"
#include "platform/table/table.h"

namespace arv3::testing {
namespace {

std::map<std::string, std::string> filesOf(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

TEST_F(Arv3Scenario, ACollectionFolderClosedToWritingIsSearchedAndLeftAlone) {
    FixtureSettings settings;
    settings.IS_BASE = "cd";
    write(settings, sample(), "cd");
    const fs::path cd = program() / "cd";
    for (const auto& e : fs::directory_iterator(cd)) fs::permissions(e.path(), fs::perms(0444));
    fs::permissions(cd, fs::perms(0555));
    const auto before = filesOf(cd);
    // The start-up list flag can only be kept for the run.
    const ScenarioResult res = runScenario(
        run("set Win_1 cmb_6 способ\npress Win_1 Button_S01\nget Win_1 LABEL_ALLDOC\n"
            "press Win_1 PRETOSETBASE\npress Win_SB Check_2\nget Win_SB Check_2\nclose Win_1\n"));
    fs::permissions(cd, fs::perms(0755));
    EXPECT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(res.lines,
              (std::vector<std::string>{"value Win_1.LABEL_ALLDOC=Показано документов: 2",
                                        "value Win_SB.Check_2=.T."}))
        << res.stdoutText;
    EXPECT_EQ(filesOf(cd), before);
}

TEST_F(Arv3Scenario, AProgramFolderClosedToWritingIsNamedOnce) {
    const struct {
        const char* what;
        const char* folder;  // the program folder's name
        const char* file;    // the entry closed in it; none: the folder itself
    } cases[] = {{"folder", "prog", nullptr},
                 {"settings table", "prog", "config.set"},
                 {"settings table in a folder of Cyrillic name", "Архив 2020", "config.set"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The scenario file is written into the program folder: only the
        // superuser's test can close the folder itself.
        if (!c.file && ::geteuid() != 0) continue;
        programName = c.folder;
        const fs::path entry = c.file ? program() / c.file : program();
        fs::create_directories(program());
        fs::permissions(program(), fs::perms(0755));
        write({}, sample());
        fs::permissions(entry, c.file ? fs::perms(0444) : fs::perms(0555));
        const ScenarioResult res = runScenario(run("windows\n"));
        fs::permissions(entry, fs::perms(0755));
        EXPECT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        EXPECT_EQ(res.lines, (std::vector<std::string>{
                                 "box STOP_ICO|Ошибка|Нет доступа на запись: " + entry.string() +
                                     ". Программа не может быть запущена.",
                                 "pressed OK"}))
            << res.stdoutText;
    }
}

}  // namespace
}  // namespace arv3::testing
