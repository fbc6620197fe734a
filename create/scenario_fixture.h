// Test fixture for end-to-end runs of the real builder through the scenario
// runner: a scratch working folder and a private runtime folder per test, so
// that parallel tests never see each other's windows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/kit/testing/scenario_run.h"

namespace create::testing {

namespace fs = std::filesystem;
using kit::testing::runScenario;
using kit::testing::ScenarioResult;
using kit::testing::ScenarioRun;

inline const char* const kTitle = "Подготовка баз данных       Версия 1.56.05";

// A main-window button that opens an operation window, its start button
// pressed once, the closing text awaited, and the window closed.
inline std::string operationSteps(const std::string& button, const std::string& closing,
                                  int seconds = 30) {
    return "press Win_A " + button + "\npress Win3 BUTTON_1\nwaitfor " + std::to_string(seconds) +
           " Win3 LABEL_D6 " + closing + "\nclose Win3\n";
}

class CreateScenario : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folders.root().empty());
        fs::create_directories(work());
    }

    // The working folder of the builder.
    std::filesystem::path work() const { return root / "work"; }

    // A run of the builder in work() with the given scenario; `env` adds to the
    // environment (test seams such as shortened waits).
    ScenarioRun run(const std::string& scenario,
                    std::vector<std::pair<std::string, std::string>> env = {}) const {
        ScenarioRun r;
        r.program = CREATE_BINARY;
        r.scenario = scenario;
        r.workDir = (root / "work").string();
        r.env = std::move(env);
        r.env.emplace_back("XDG_RUNTIME_DIR", folders.runtimeFolder());
        r.timeoutMs = 30000;
        return r;
    }
    kit::testing::ScenarioFolders folders{"cs"};
    fs::path root = folders.root();
};

}  // namespace create::testing
