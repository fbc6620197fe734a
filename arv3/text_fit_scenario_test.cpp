// The texts of the real search program's windows against the room their
// controls give them, in the windows' fonts (Arial 12, 16 pixels; the welcome
// window Arial 10).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "arv3/shell_scenario_fixture.h"

namespace arv3::testing {
namespace {

// "WIN.CTRL" of every "cutoff WIN.CTRL NEED>ROOM" line.
std::vector<std::string> cutControls(const ScenarioResult& r) {
    std::vector<std::string> out;
    for (const std::string& l : r.lines)
        if (l.rfind("cutoff ", 0) == 0) out.push_back(l.substr(7, l.find(' ', 7) - 7));
    return out;
}

// The texts that the windows' own widths cannot hold in Arial's metrics at
// 16 pixels (design widths 659 to 760 pixels in the help window's 650, the
// caption of the cap box 275 before the box at 230, and so on); the rule of
// underscores of the settings dialogs is wider than its label by design. Any
// other text cut off is a fault.
const std::vector<std::string> kKnown = {
    "Win_1.LABEL_C500",    "Win_help1.LABEL_01", "Win_help1.LABEL_02", "Win_help1.LABEL_05",
    "Win_help1.LABEL_06",  "Win_help1.LABEL_08", "Win_help1.LABEL_09", "Win_help1.LABEL_10",
    "Win_help1.LABEL_11a", "Win_help1.LABEL_13", "Win_help1.LABEL_19", "Win_help1.LABEL_20",
    "Win_help2.LABEL_4",   "Win_let1.LABEL_1",   "Win_let1.LABEL_21",  "Win_let1.LABEL_23",
    "Win_let1.Button_S01", "Win_SB.LABEL_E002",  "Win_SP.LABEL_E002"};

TEST_F(Arv3Scenario, OnlyTheKnownTextsAreCutOff) {
    FixtureCollection collection = sample();
    collection.L_ISLB = true;  // with the all-documents button
    write({}, collection);
    std::ofstream(program() / "arv3.ini")
        << "siteurl=https://арв.example.ru/\nupgradeurl=https://example.ru/arv3_upgrade.exe\n"
           "devmail=dev@example.ru\n";
    const ScenarioResult writable = runScenario(
        run("cutoff Win_1\npress Win_1 PRE_HELP1\ncutoff Win_help1\npress Win_1 PRE_HELP2\n"
            "cutoff Win_help2\npress Win_1 PRELETTER1\ncutoff Win_let1\n"
            "press Win_1 PRETOSETBASE\ncutoff Win_SB\npress Win_1 PRETOSETPROG\ncutoff Win_SP\n"
            "press Win_1 PRESELECTBASE\ncutoff Win_sel\nclose Win_1\n"));
    ASSERT_EQ(writable.exitCode, 0) << outputOf(writable);
    const ScenarioResult readOnly =
        runScenario(run("cutoff DEMO\nclose Win_1\n", {}, {{"OS_TEST_FREE_SPACE", "0"}}));
    ASSERT_EQ(readOnly.exitCode, 0) << outputOf(readOnly);
    std::vector<std::string> cut = cutControls(writable);
    for (const std::string& c : cutControls(readOnly)) cut.push_back(c);
    std::vector<std::string> known = kKnown;
    std::sort(cut.begin(), cut.end());
    std::sort(known.begin(), known.end());
    EXPECT_EQ(cut, known) << outputOf(writable) << outputOf(readOnly);
}

}  // namespace
}  // namespace arv3::testing
