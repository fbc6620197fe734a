// The real starter driven through the scenario runner, with a stand-in arv3
// in its folder that leaves a file behind when it runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/kit/testing/scenario_run.h"

namespace {

namespace fs = std::filesystem;
using kit::testing::runScenario;
using kit::testing::ScenarioResult;
using kit::testing::ScenarioRun;

class StarterScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = fs::temp_directory_path() / ("st-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(root);
        fs::create_directories(root / "run");
        ::chmod((root / "run").c_str(), 0700);
    }
    void TearDown() override { fs::remove_all(root); }

    // A stand-in search program that writes the folder it was started in.
    void writeStandIn() const {
        const fs::path p = root / "arv3";
        std::ofstream(p) << "#!/bin/sh\npwd > started.txt\n";
        fs::permissions(p, fs::perms::owner_all);
    }

    ScenarioResult start(std::vector<std::string> args) const {
        ScenarioRun r;
        r.program = STARTER_BINARY;
        r.scenario = "";
        r.workDir = root.string();
        r.args = std::move(args);
        r.env.emplace_back("XDG_RUNTIME_DIR", (root / "run").string());
        r.timeoutMs = 30000;
        return runScenario(r);
    }

    bool standInRan() const {
        for (int i = 0; i < 100 && !fs::exists(root / "started.txt"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return fs::exists(root / "started.txt");
    }

    fs::path root;
};

bool hasBox(const ScenarioResult& r) {
    for (const std::string& l : r.lines)
        if (l.rfind("box ", 0) == 0) return true;
    return false;
}

TEST_F(StarterScenario, AnnouncesTheCollectionWithItsBlanksAndStartsArv3) {
    writeStandIn();
    const ScenarioResult r = start({"Патенты России 2013   "});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.lines.size(), 2u) << r.stdoutText;
    // The box stays on top of other windows.
    EXPECT_EQ(r.lines[0],
              "box exclamation| |Подключена база данных — Патенты России 2013   |topmost");
    EXPECT_EQ(r.lines[1], "pressed OK");
    ASSERT_TRUE(standInRan());
    std::ifstream in(root / "started.txt");
    std::string folder;
    std::getline(in, folder);
    EXPECT_EQ(fs::path(folder), root);
}

TEST_F(StarterScenario, WithoutArgumentShowsAndStartsNothing) {
    writeStandIn();
    const ScenarioResult r = start({});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_FALSE(hasBox(r));
    // A started program would have written its file by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(fs::exists(root / "started.txt"));
}

TEST_F(StarterScenario, MissingArv3IsNotReported) {
    const ScenarioResult r = start({"Base"});
    EXPECT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(r.lines.size(), 2u) << r.stdoutText;
    EXPECT_EQ(r.lines[0], "box exclamation| |Подключена база данных — Base|topmost");
}

}  // namespace
