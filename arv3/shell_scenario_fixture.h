// End-to-end runs of the real search program through the scenario runner: a
// program folder (the program's current folder) and a private runtime folder
// per test, so that parallel tests never see each other's windows.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "arv3/shell_fixture.h"
#include "platform/kit/testing/scenario_run.h"

namespace arv3::testing {

namespace fs = std::filesystem;
using kit::testing::runScenario;
using kit::testing::ScenarioResult;
using kit::testing::ScenarioRun;

// The scenario's output lines and the program's error output, for failure
// messages.
inline std::string outputOf(const ScenarioResult& r) {
    std::string out;
    for (const std::string& l : r.lines) out += l + "\n";
    return out + r.stderrText;
}

// The title of this build (UTF-8).
inline std::string title() {
    return "  АРВ-3" + std::string(30, ' ') + "Патентные базы данных" + std::string(10, ' ') +
           "Версия 1.56";
}

class Arv3Scenario : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(folders.root().empty());
        fs::create_directories(program());
    }

    fs::path program() const { return root / programName; }
    std::string runtimeFolder() const { return folders.runtimeFolder(); }

    // The program folder with settings and, in it or in `sub`, the collection.
    void write(const FixtureSettings& settings, const FixtureCollection& collection,
               const std::string& sub = "") {
        writeProgramFolder(program(), settings);
        writeCollection(sub.empty() ? program() : program() / sub, collection);
    }
    FixtureCollection sample() const {
        FixtureCollection c;
        c.documents = sampleDocuments();
        c.NAME = "Изобретения России";
        c.NAME2 = "Выпуск 1";
        return c;
    }

    ScenarioRun run(const std::string& scenario, std::vector<std::string> args = {},
                    std::vector<std::pair<std::string, std::string>> env = {}) const {
        ScenarioRun r;
        r.program = ARV3_BINARY;
        r.scenario = scenario;
        r.workDir = program().string();
        r.args = std::move(args);
        r.env = std::move(env);
        r.env.emplace_back("XDG_RUNTIME_DIR", runtimeFolder());
        r.env.emplace_back("KIT_SCENARIO_WINDOW_WAIT_MS", "3000");
        r.timeoutMs = 30000;
        return r;
    }
    kit::testing::ScenarioFolders folders{"as"};
    fs::path root = folders.root();
    std::string programName = "prog";  // the program folder's own name
};

}  // namespace arv3::testing
