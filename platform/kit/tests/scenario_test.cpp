// Drives the demo program through scenarios: every runner command, its output
// lines, boxes, the close refusal and the error handler.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/kit/testing/scenario_run.h"

namespace {

namespace fs = std::filesystem;
using kit::testing::ScenarioResult;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ScenarioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("kit_scenario_" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    ScenarioResult run(const std::string& scenario, const std::string& program = KIT_DEMO_PATH,
                       std::vector<std::pair<std::string, std::string>> env = {},
                       std::vector<std::string> args = {}) {
        kit::testing::ScenarioRun r;
        r.program = program;
        r.scenario = scenario;
        r.workDir = dir_.string();
        r.env = std::move(env);
        r.args = std::move(args);
        r.timeoutMs = 30000;
        return kit::testing::runScenario(r);
    }

    // The demo copied into the test folder, so that its ErrorLog.htm lands there.
    std::string localDemo() {
        const fs::path copy = dir_ / "kit_demo";
        fs::copy_file(KIT_DEMO_PATH, copy, fs::copy_options::overwrite_existing);
        return copy.string();
    }

    fs::path dir_;
};

TEST_F(ScenarioTest, WindowsGetAndCloseOfTheMainWindow) {
    const ScenarioResult r = run("windows\nget Demo LBL\n# a comment\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0], "window Demo\tДемо кит");
    EXPECT_EQ(r.lines[1], "value Demo.LBL=Привет");
    EXPECT_EQ(readFile(dir_ / "released.txt"), "release Demo\nhook\n");
}

// A window is found by its title, as another program's would be.
TEST_F(ScenarioTest, WaitForATitle) {
    const ScenarioResult r = run("waittitle 5 Демо кит\nget Demo LBL\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.lines, std::vector<std::string>{"value Demo.LBL=Привет"});
}

struct ActionCase {
    const char* scenario;  // commands before "get Demo LBL_OUT"
    const char* out;       // LBL_OUT afterwards
};

// Short printable names for the cases (ctest lists them).
std::string caseName(const char* scenario) {
    std::string out;
    for (const char* p = scenario; *p && out.size() < 40; ++p) {
        const unsigned char ch = static_cast<unsigned char>(*p);
        out += std::isalnum(ch) ? static_cast<char>(ch) : '_';
    }
    return out;
}

void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << caseName(c.scenario);
}

class ActionTest : public ScenarioTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTest, LeavesItsTraceInTheOutputLabel) {
    const ScenarioResult r =
        run(std::string(GetParam().scenario) + "\nget Demo LBL_OUT\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), std::string("value Demo.LBL_OUT=") + GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ActionTest,
    ::testing::Values(
        ActionCase{"press Demo BTN_HELLO", "hello"}, ActionCase{"press Demo LBL", "label clicked"},
        ActionCase{"key Demo F1", "help"},
        ActionCase{"press Demo MNU_OFF", ""},  // a disabled item does nothing
        ActionCase{"set Demo NUM 21", "42"},
        // Focus loss of the upper-case combo box when the focus moves on.
        ActionCase{"set Demo CMB бета\nset Demo TXT x", "lost БЕТА"},
        ActionCase{"set Demo CMB abc\npress Demo BTN_HELLO", "hello"},
        ActionCase{"select Demo CMB 2\nkey Demo F1\nselect Demo GRD 2", "row 2"},
        ActionCase{"select Demo GRD 2", "row 2"}, ActionCase{"dblclick Demo GRD 3", "dbl 3"},
        ActionCase{"header Demo GRD 1\nselect Demo GRD 1", "row 2"},  // A1 sorted first
        ActionCase{"select Demo TSB 1\nkey Demo Space", "toggle 1 on"},
        ActionCase{"dblclick Demo TSB 2\ndblclick Demo TSB 2", "toggle 2 off"},
        ActionCase{"dblclick Demo LST 2", "list 2"},
        ActionCase{"select Demo LST 1\nkey Demo Enter", "enter 1"},
        ActionCase{"set Demo TXT ab\nkey Demo Enter\nkey Demo F2", "focus NUM"},
        ActionCase{"press Demo BTN_MODAL\nset Win_M TXT_M abc\npress Win_M BTN_OK", "modal closed"},
        ActionCase{"press Demo MNU_OPEN\nclose Win_M", "modal closed"},
        ActionCase{"press Demo CHK\nset Demo TXT_NAME New\npress Demo BTN_FIELDS",
                   "flag=F name=New"},
        ActionCase{"press Demo BTN_FIELDS", "flag=T name=Old name"},
        ActionCase{"press Demo BTN_LATER\nwaitfor 5 Demo LBL_OUT later", "later"},
        ActionCase{"sleep 20\npress Demo BTN_HELLO", "hello"},
        ActionCase{"call SHOWCALL 21", "call 21"}, ActionCase{"call SHOWCALL", "call 0"}));

TEST_F(ScenarioTest, ValuesAsShown) {
    const ScenarioResult r =
        run("set Demo CMB мир\nget Demo CMB\nset Demo TXT abcdefg\nget Demo TXT\nget Demo EDT\n"
            "get Demo CHK\nget Demo GRD\nselect Demo GRD 3\nget Demo GRD\nget Demo BTN_HELLO\n"
            "get Demo LBL_CHG\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::vector<std::string> want = {"value Demo.CMB=МИР",         "value Demo.TXT=abcde",
                                           "value Demo.EDT=a\\nb",       "value Demo.CHK=.T.",
                                           "value Demo.GRD=0",           "value Demo.GRD=3",
                                           "value Demo.BTN_HELLO=Hello", "value Demo.LBL_CHG=1"};
    EXPECT_EQ(r.lines, want);
}

TEST_F(ScenarioTest, EditBoxLinesAndBars) {
    const ScenarioResult r =
        run("set Demo EDT select *\\nfrom t\nget Demo LBL_OUT\nget Demo EDT\nget Demo PRG\n"
            "get Demo STB\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::vector<std::string> want = {"value Demo.LBL_OUT=breaks 1",
                                           "value Demo.EDT=select *\\nfrom t", "value Demo.PRG=0",
                                           "value Demo.STB=ready"};
    EXPECT_EQ(r.lines, want);
}

TEST_F(ScenarioTest, DumpShowsHiddenColumnsAndTheSortOrder) {
    const ScenarioResult r =
        run("dump Demo GRD\nheader Demo GRD 1\ndump Demo GRD\nheader Demo GRD 1\ndump Demo GRD\n"
            "header Demo GRD 3\ndump Demo LST\ndump Demo CMB\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::vector<std::string> want = {"row 1: B2\tБорис\t1",
                                           "row 2: A1\tAnna\t2",
                                           "row 3: C3\tClara\t3",  // as defined
                                           "row 1: A1\tAnna\t2",
                                           "row 2: B2\tБорис\t1",
                                           "row 3: C3\tClara\t3",  // ascending
                                           "row 1: C3\tClara\t3",
                                           "row 2: B2\tБорис\t1",
                                           "row 3: A1\tAnna\t2",  // descending
                                           "row 1: one",
                                           "row 2: two",  // the hidden column does not sort
                                           "row 1: ",
                                           "row 2: alpha",
                                           "row 3: бета"};
    EXPECT_EQ(r.lines, want);
}

TEST_F(ScenarioTest, BoxTakesTheQueuedAnswerOrItsDefault) {
    const ScenarioResult r =
        run("answer Да\npress Demo BTN_ASK\nget Demo LBL_OUT\npress Demo BTN_ASK\nget Demo "
            "LBL_OUT\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::vector<std::string> want = {
        "box ALERT_ICO|Вопрос|Удалить?\\nТочно", "pressed Да",  "value Demo.LBL_OUT=yes",
        "box ALERT_ICO|Вопрос|Удалить?\\nТочно", "pressed Нет", "value Demo.LBL_OUT=no"};
    EXPECT_EQ(r.lines, want);
}

TEST_F(ScenarioTest, LeadingAnswerTakesABoxShownBeforeAnyWindow) {
    const ScenarioResult r =
        run("answer Да\nget Demo LBL_OUT\nclose Demo\n", KIT_DEMO_PATH, {}, {"boxfirst"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::vector<std::string> want = {"box question||Начать?", "pressed Да",
                                           "value Demo.LBL_OUT=start yes"};
    EXPECT_EQ(r.lines, want);
}

TEST_F(ScenarioTest, ModalWindowRunsTheFollowingCommandsInsideItsLoop) {
    const ScenarioResult r =
        run("press Demo BTN_MODAL\nwindows\nclose Win_M\nwindows\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::vector<std::string> want = {"window Demo\tДемо кит", "window Win_M\tМодальное",
                                           "window Demo\tДемо кит"};
    EXPECT_EQ(r.lines, want);
    EXPECT_EQ(readFile(dir_ / "released.txt"), "release Win_M\nrelease Demo\nhook\n");
}

TEST_F(ScenarioTest, WindowUnderAModalWindowTakesNoInput) {
    const ScenarioResult r =
        run("press Demo BTN_MODAL\npress Demo BTN_HELLO\nclose Demo\nget Demo LBL_OUT\n"
            "close Win_M\nget Demo LBL_OUT\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::vector<std::string> want = {"value Demo.LBL_OUT=",
                                           "value Demo.LBL_OUT=modal closed"};
    EXPECT_EQ(r.lines, want);
}

TEST_F(ScenarioTest, ReleaseAllRunsEveryReleaseHandlerOnceMainLast) {
    const ScenarioResult r = run("press Demo BTN_CHILD\npress Demo BTN_CHILD\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(readFile(dir_ / "released.txt"), "release Win_C\nrelease Demo\nhook\n");
}

TEST_F(ScenarioTest, CommandsRunWhileAWorkerProcessesMessages) {
    const ScenarioResult r =
        run("press Demo BTN_BUSY\npress Demo BTN_STOP\nget Demo LBL_CHG\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    // The get ran inside the worker, before it ended.
    EXPECT_EQ(r.lines, std::vector<std::string>{"value Demo.LBL_CHG=0"});
}

TEST_F(ScenarioTest, CloseRefusedWhileInteractiveClosingIsOff) {
    const ScenarioResult r =
        run("press Demo BTN_LOCK\nclose Demo\nwindows\npress Demo BTN_UNLOCK\nclose Demo\n");
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    const std::vector<std::string> want = {"box stop||Закрытие не допускается", "pressed OK",
                                           "window Demo\tДемо кит"};
    EXPECT_EQ(r.lines, want);
}

struct FailCase {
    const char* scenario;
    const char* error;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << caseName(c.scenario);
}

class FailTest : public ScenarioTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailTest, PrintsTheErrorAndEndsWithCode3) {
    const ScenarioResult r = run(std::string(GetParam().scenario) + "\nclose Demo\n", KIT_DEMO_PATH,
                                 {{"KIT_SCENARIO_WINDOW_WAIT_MS", "300"}});
    EXPECT_EQ(r.exitCode, 3) << r.stderrText;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FailTest,
    ::testing::Values(
        FailCase{"get Demo NOPE", "error no control Demo.NOPE"},
        FailCase{"press Nowhere BTN", "error no window Nowhere"},
        FailCase{"select Demo GRD 9", "error no row 9 in Demo.GRD"},
        FailCase{"set Demo BTN_HELLO x", "error cannot set Demo.BTN_HELLO"},
        FailCase{"frobnicate Demo", "error unknown command at line 1: frobnicate Demo"},
        FailCase{"press Demo", "error bad command at line 1: press Demo"},
        FailCase{"answer Maybe\npress Demo BTN_ASK", "error no button Maybe in box"},
        FailCase{"waitfor 1 Demo LBL_OUT never", "error timeout Demo.LBL_OUT"},
        FailCase{"waittitle 1 Нет такого окна", "error timeout title Нет такого окна"},
        FailCase{"call NOPE", "error no call NOPE"}));

TEST_F(ScenarioTest, ErrorHandlerWritesTheLogMasksSecretsAndEndsWithCode1) {
    // A queued answer is not the error box's.
    const ScenarioResult r = run("answer Да\npress Demo BTN_FAIL\nclose Demo\n", localDemo());
    EXPECT_EQ(r.exitCode, 1) << r.stderrText;
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0],
              "box stop|Program Error|Error: boom *** PWD=***;UID=sa\\nCalled from: DEMO_FAIL");
    EXPECT_EQ(r.lines[1], "pressed OK");
    const std::string log = readFile(dir_ / "ErrorLog.htm");
    EXPECT_NE(log.find("boom *** PWD=***;UID=sa"), std::string::npos) << log;
    EXPECT_NE(log.find("DEMO_FAIL"), std::string::npos);
    EXPECT_NE(log.find("kit_demo"), std::string::npos);
    EXPECT_EQ(log.find("hunter2"), std::string::npos);
    EXPECT_EQ(log.find("x;y"), std::string::npos);
}

TEST_F(ScenarioTest, ErrorLogAppendsReports) {
    const std::string demo = localDemo();
    run("press Demo BTN_BADNAME\n", demo);
    const ScenarioResult r = run("press Demo BTN_TWICE\n", demo);
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines[0], "box stop|Program Error|Error: Window Win_C already defined");
    const std::string log = readFile(dir_ / "ErrorLog.htm");
    EXPECT_NE(log.find("Window Nowhere not defined"), std::string::npos) << log;
    EXPECT_NE(log.find("Window Win_C already defined"), std::string::npos) << log;
}

}  // namespace
