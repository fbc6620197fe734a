// The card display of the real search program: cards written, viewers
// started without the focus and closed, the open viewer list and the delete
// mode.
#include <gtest/gtest.h>

#include "arv3/viewer_scenario_fixture.h"

namespace arv3::testing {
namespace {

TEST_F(ViewerScenario, CardInAQuietViewer) {
    writeListed();
    const ScenarioResult res = runScenario(run("select Win_1 Grid_1 1\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    ASSERT_TRUE(awaitLogged("closed RU 2001001")) << ::testing::PrintToString(viewerLog());
    EXPECT_EQ(viewerLog(), (std::vector<std::string>{"start RU 2001001 quiet", "card RU 2001001",
                                                     "closed RU 2001001"}));
}

// A slow viewer still shows its own card, and is closed once the next one
// has been started.
TEST_F(ViewerScenario, NextCardClosesPrevious) {
    writeListed();
    const ScenarioResult res =
        runScenario(run("select Win_1 Grid_1 1\nselect Win_1 Grid_1 2\nsleep 300\nclose Win_1\n",
                        {}, {{"STANDIN_READ_DELAY_MS", "600"}}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    ASSERT_TRUE(awaitLogged("closed RU 2001002")) << ::testing::PrintToString(viewerLog());
    for (const char* line : {"card RU 2001001", "card RU 2001002", "closed RU 2001001"})
        EXPECT_TRUE(logged(line)) << line << "\n" << ::testing::PrintToString(viewerLog());
}

// A viewer that ends at once holds nothing up: the wait for its window ends
// with its process, where it would take seconds for every row.
TEST_F(ViewerScenario, EndedViewerNotWaitedFor) {
    writeListed();
    const auto started = std::chrono::steady_clock::now();
    const ScenarioResult res = runScenario(
        run("select Win_1 Grid_1 1\nselect Win_1 Grid_1 2\nselect Win_1 Grid_1 3\nclose Win_1\n",
            {}, {{"STANDIN_EXIT_AT_ONCE", "1"}}));
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_EQ(viewerLog(),
              (std::vector<std::string>{"start RU 2001001 quiet", "start RU 2001002 quiet",
                                        "start SU 100200 quiet"}));
    EXPECT_LT(took, std::chrono::milliseconds(7500));
}

// The second viewer of a document raises the first and ends; the scenario gives
// it time to, also on a slow (sanitizer) build, before the exit closes the first.
TEST_F(ViewerScenario, SameRowClosesNothing) {
    writeListed();
    const ScenarioResult res = runScenario(
        run("select Win_1 Grid_1 1\ndblclick Win_1 Grid_1 1\nsleep 2000\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    ASSERT_TRUE(awaitLogged("closed RU 2001001")) << ::testing::PrintToString(viewerLog());
    ASSERT_TRUE(awaitLogged("raised RU 2001001")) << ::testing::PrintToString(viewerLog());
    const auto log = viewerLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "start RU 2001001 quiet"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "closed RU 2001001"), 1);
}

// Test names stay short: the runtime folder is named after them, and a
// window title's socket path must fit 108 bytes.
TEST_F(ViewerScenario, KeptViewersListedOnce) {
    FixtureSettings settings;
    settings.WINCLOSE = true;
    writeListed(settings);
    const ScenarioResult res = runScenario(
        run("select Win_1 Grid_1 1\nselect Win_1 Grid_1 2\nselect Win_1 Grid_1 1\nsleep 2000\n"
            "close Win_1\n",
            {}, {{"STANDIN_LOG_LIST", "1"}}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    ASSERT_TRUE(awaitLogged("closed RU 2001001")) << ::testing::PrintToString(viewerLog());
    ASSERT_TRUE(awaitLogged("closed RU 2001002")) << ::testing::PrintToString(viewerLog());
    // The third viewer, of the first document again, finds both listed once.
    EXPECT_TRUE(logged("listed \"RU 2001001\",\"RU 2001002\""))
        << ::testing::PrintToString(viewerLog());
    EXPECT_TRUE(logged("raised RU 2001001"));
    auto list = openTable(program() / "doc.set");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->recordCount(), 0u);
}

// EDIT mode: the arguments do not fit doc.set, the viewers are closed all the same.
TEST_F(ViewerScenario, KeptEditModeViewersClosed) {
    FixtureSettings settings;
    settings.WINCLOSE = true;
    writeListed(settings);
    const ScenarioResult res = runScenario(
        run("select Win_1 Grid_1 3\nselect Win_1 Grid_1 4\nsleep 300\nclose Win_1\n", {"edit"}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    ASSERT_TRUE(awaitLogged("closed SU 100200         3")) << ::testing::PrintToString(viewerLog());
    ASSERT_TRUE(awaitLogged("closed RU 2001003         4"))
        << ::testing::PrintToString(viewerLog());
}

// A card folder closed to writing, even to root (here /proc as the temporary
// folder of a read-only medium): the stop box says so and no viewer starts.
TEST_F(ViewerScenario, UnwritableCardStartsNoViewer) {
    writeListed();
    const ScenarioResult res =
        runScenario(run("select Win_1 Grid_1 1\nsleep 300\nclose Win_1\n", {},
                        {{"OS_TEST_FREE_SPACE", "0"}, {"TMPDIR", "/proc"}}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    const auto told = std::count_if(res.lines.begin(), res.lines.end(), [](const std::string& l) {
        return l ==
               "box STOP_ICO|Ошибка|Не удалось записать карточку документа:\\n/proc/index.html\\n"
               "Проверьте, есть ли место на диске и можно ли писать в эту папку.";
    });
    EXPECT_EQ(told, 1) << res.output();
    EXPECT_TRUE(viewerLog().empty()) << ::testing::PrintToString(viewerLog());
}

struct Deletion {
    bool inDocuments, inUpperCase;
};

class DeleteScenario : public ViewerScenario {
  protected:
    Deletion deletion(std::uint32_t record) const {
        Deletion d{};
        auto main = openTable(program() / "base.db1");
        auto upper = openTable(program() / "base.db2");
        if (!main || !upper) return d;
        main->goTo(record);
        upper->goTo(record);
        d.inDocuments = *main->deleted();
        d.inUpperCase = *upper->deleted();
        return d;
    }
};

const char* kDeleteBox =
    "box ALERT_ICO|Не забудьте окончательно удалить и заново проиндексировать|Удалить эту "
    "запись?";

TEST_F(DeleteScenario, NoKeepsYesMarks) {
    writeListed();
    const ScenarioResult res =
        runScenario(run("select Win_1 Grid_1 1\nanswer Нет\ndblclick Win_1 Grid_1 2\n"
                        "answer Да\ndblclick Win_1 Grid_1 3\ndump Win_1 Grid_1\nclose Win_1\n",
                        {"DELETE"}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    int boxes = 0;
    for (const std::string& l : res.lines) boxes += l == kDeleteBox;
    EXPECT_EQ(boxes, 2) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("row 3: A61K 35/00\tSU 100200      \tA1\t3")) << res.stdoutText;
    const Deletion kept = deletion(2), gone = deletion(3), untouched = deletion(1);
    EXPECT_FALSE(kept.inDocuments || kept.inUpperCase);
    EXPECT_TRUE(gone.inDocuments && gone.inUpperCase);
    EXPECT_FALSE(untouched.inDocuments || untouched.inUpperCase);
    EXPECT_TRUE(viewerLog().empty()) << ::testing::PrintToString(viewerLog());
}

TEST_F(DeleteScenario, ReadOnlyRefuses) {
    writeListed();
    fs::create_directories(root / "tmp");
    const ScenarioResult res =
        runScenario(run("dblclick Win_1 Grid_1 2\nclose Win_1\n", {"DELETE"},
                        {{"OS_TEST_FREE_SPACE", "0"}, {"TMPDIR", (root / "tmp").string()}}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    EXPECT_TRUE(
        res.hasLine("box STOP_ICO|Ошибка|Запись не может быть удалена: база данных "
                    "открыта только для чтения."))
        << res.stdoutText;
    EXPECT_FALSE(res.hasLine(kDeleteBox)) << res.stdoutText;
    const Deletion d = deletion(2);
    EXPECT_FALSE(d.inDocuments || d.inUpperCase);
}

}  // namespace
}  // namespace arv3::testing
