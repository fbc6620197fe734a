// Every text of the real builder's windows fits the room its control gives it
// in the windows' fonts: the main window, the creation, import, naming,
// issue-selection and version windows, and the step windows of the steps
// that start from an empty collection.
#include <gtest/gtest.h>

#include "create/scenario_fixture.h"

namespace {

using create::testing::CreateScenario;

TEST_F(CreateScenario, EveryTextFitsItsControl) {
    std::string scenario =
        "cutoff Win_A\npress Win_A Button_a01\ncutoff Win_cr\npress Win_cr Button_cr1\n"
        "press Win_A Button_a02\ncutoff Win1\npress Win1 btnButton4\n"
        "press Win_A Button_a10\ncutoff Win_name\nclose Win_name\n";
    for (const char* step : {"Button_a07", "Button_a08", "Button_a11", "Button_a12", "Button_a13",
                             "Button_a15", "Button_b07"})
        scenario += std::string("press Win_A ") + step + "\ncutoff Win3\nclose Win3\n";
    scenario +=
        "press Win_A Button_b13\ncutoff win_1\nclose win_1\n"
        "press Win_A Button_b15\ncutoff Win_sel\nclose Win_sel\nwindows\nclose Win_A\n";
    const auto res = runScenario(run(scenario));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(res.hasLine("window Win_A\tПодготовка баз данных       Версия 1.56.05"))
        << res.stdoutText;
    EXPECT_EQ(res.stdoutText.find("cutoff "), std::string::npos) << res.stdoutText;
}

}  // namespace
