// The shut-down of the real search program: the run's temporary files and
// the window geometry stored only when the layout is not fixed.
#include <gtest/gtest.h>

#include "arv3/viewer_scenario_fixture.h"
#include "collection/settings_tables.h"
#include "platform/table/test_support.h"

namespace arv3::testing {
namespace {

TEST_F(ViewerScenario, TemporaryFilesErased) {
    write({}, sample());
    for (const char* name : {"draw_1.gif", "draw_1.jpg", "index.html", "letter.L_1", "other.txt"})
        table::test::writeFile((program() / name).string(), "x");
    const ScenarioResult res = runScenario(run("close Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    for (const char* name : {"draw_1.gif", "draw_1.jpg", "index.html", "letter.L_1"})
        EXPECT_FALSE(fs::exists(program() / name)) << name;
    EXPECT_TRUE(fs::exists(program() / "other.txt"));
    EXPECT_TRUE(viewerLog().empty());
}

TEST_F(ViewerScenario, ReadOnlyErasesTempOnly) {
    write({}, sample());
    const fs::path temp = root / "tmp";
    fs::create_directories(temp);
    for (const fs::path& folder : {program(), temp})
        for (const char* name : {"draw_1.png", "index.html", "letter.l_1"})
            table::test::writeFile((folder / name).string(), "x");
    const ScenarioResult res = runScenario(
        run("close Win_1\n", {}, {{"OS_TEST_FREE_SPACE", "0"}, {"TMPDIR", temp.string()}}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    for (const char* name : {"draw_1.png", "index.html", "letter.l_1"}) {
        EXPECT_FALSE(fs::exists(temp / name)) << name;
        EXPECT_TRUE(fs::exists(program() / name)) << name;
    }
}

// The stored height is the window's outer one, menu bar included, and comes
// back as the same window: run after run it stays what it was.
TEST_F(ViewerScenario, StoredHeightKeptOverRuns) {
    write({}, sample());
    {
        auto t = openTable(program() / "config.set");
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->setNumber("M_TOP", 50));
        ASSERT_TRUE(t->setNumber("M_LEFT", 60));
        ASSERT_TRUE(t->setNumber("M_WIDTH", 1000));
        ASSERT_TRUE(t->setNumber("M_HEIGHT", 700));
    }
    for (int run_no = 1; run_no <= 2; ++run_no) {
        const ScenarioResult res = runScenario(run("close Win_1\n"));
        ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
        auto t = openTable(program() / "config.set");
        ASSERT_TRUE(t);
        EXPECT_EQ(*t->getNumber("M_HEIGHT"), 700) << "run " << run_no;
        EXPECT_EQ(*t->getNumber("M_WIDTH"), 1000) << "run " << run_no;
    }
}

struct GeometryCase {
    bool F_CRDN;
    int M_TOP, M_LEFT;
    bool stored;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << "F_CRDN " << c.F_CRDN << " at " << c.M_LEFT << "," << c.M_TOP;
}

class GeometryScenario : public ViewerScenario, public ::testing::WithParamInterface<GeometryCase> {
  protected:
    double number(const char* field) {
        auto t = openTable(program() / "config.set");
        return t ? *t->getNumber(field) : -1;
    }
};

// A viewer started in the run leaves its place in browser.set; shut-down
// copies it into config.set with the main window's place, or leaves both.
TEST_P(GeometryScenario, StoredWhenAsked) {
    const GeometryCase c = GetParam();
    writeListed();
    {
        auto t = openTable(program() / "config.set");
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->setLogical("F_CRDN", c.F_CRDN));
        ASSERT_TRUE(t->setNumber("M_TOP", c.M_TOP));
        ASSERT_TRUE(t->setNumber("M_LEFT", c.M_LEFT));
        ASSERT_TRUE(t->setNumber("M_WIDTH", 1001));
    }
    const ScenarioResult res = runScenario(run("select Win_1 Grid_1 1\nclose Win_1\n", {},
                                               {{"STANDIN_VIEWER_PLACE", "11 22 333 444"}}));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    ASSERT_TRUE(awaitLogged("closed RU 2001001")) << ::testing::PrintToString(viewerLog());
    if (c.stored) {
        EXPECT_EQ(number("B_TOP"), 11);
        EXPECT_EQ(number("B_LEFT"), 22);
        EXPECT_EQ(number("B_WIDTH"), 333);
        EXPECT_EQ(number("B_HEIGHT"), 444);
        // The kit places a window by its client area and reports its frame:
        // the stored place is the frame's, a few pixels up and left.
        EXPECT_GT(number("M_TOP"), 0);
        EXPECT_LE(number("M_TOP"), c.M_TOP);
        EXPECT_GT(number("M_LEFT"), 0);
        EXPECT_LE(number("M_LEFT"), c.M_LEFT);
        EXPECT_GT(number("M_WIDTH"), 0);
    } else {
        EXPECT_EQ(number("B_TOP"), 0);
        EXPECT_EQ(number("B_LEFT"), 430);
        EXPECT_EQ(number("B_WIDTH"), 750);
        EXPECT_EQ(number("B_HEIGHT"), 800);
        EXPECT_EQ(number("M_TOP"), c.M_TOP);
        EXPECT_EQ(number("M_LEFT"), c.M_LEFT);
        EXPECT_EQ(number("M_WIDTH"), 1001);
    }
    EXPECT_EQ(number("FONT_SIZE"), 12);
}

INSTANTIATE_TEST_SUITE_P(Layout, GeometryScenario,
                         ::testing::Values(GeometryCase{false, 50, 60, true},
                                           GeometryCase{true, 50, 60, false},
                                           GeometryCase{false, 0, 60, false},
                                           GeometryCase{false, 50, 0, false}));

}  // namespace
}  // namespace arv3::testing
