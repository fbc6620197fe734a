// Runs a kit program under a scenario, for tests of the programs: the program
// binary, the scenario text, its working folder, its environment and a
// time-out in; the exit code and the scenario output lines out.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kit::testing {

struct ScenarioRun {
    std::string program;            // path of the program binary
    std::string scenario;           // scenario text (UTF-8), lines separated by '\n'
    std::string workDir;            // the program's current folder; must exist
    std::vector<std::string> args;  // command-line arguments
    // Extra environment; QT_QPA_PLATFORM=offscreen is always set.
    std::vector<std::pair<std::string, std::string>> env;
    int timeoutMs = 60000;
};

struct ScenarioResult {
    int exitCode = -1;      // -1 when it crashed or timed out
    bool timedOut = false;  // killed after the time-out
    bool crashed = false;
    std::vector<std::string> lines;  // scenario output (KIT_SCENARIO_OUT), UTF-8
    std::string stdoutText;
    std::string stderrText;

    // True when some line equals `line`.
    bool hasLine(const std::string& line) const;
    // Index of the first line equal to `line`, or -1.
    int indexOf(const std::string& line) const;
    // The output lines, each ended by '\n', for searching and failure messages.
    std::string output() const;
};

// Writes the scenario into a file of workDir, runs the program there and waits
// for it. The scenario and output files are removed afterwards.
ScenarioResult runScenario(const ScenarioRun& run);

}  // namespace kit::testing

namespace kit::testing {

// Scratch folders for one scenario test: a fresh root under the temporary folder
// holding `run/`, a private runtime folder (mode 0700) to pass as
// XDG_RUNTIME_DIR so that parallel tests never see each other's windows. The
// root's name is short: the title registry's socket paths below run/ must fit
// the 108 bytes of a socket address. Everything is removed on destruction.
class ScenarioFolders {
public:
    // `prefix`: a few letters naming the test suite. Empty root on failure.
    explicit ScenarioFolders(const std::string& prefix);
    ~ScenarioFolders();
    ScenarioFolders(const ScenarioFolders&) = delete;
    ScenarioFolders& operator=(const ScenarioFolders&) = delete;

    const std::string& root() const { return root_; }
    std::string runtimeFolder() const { return root_ + "/run"; }

private:
    std::string root_;
};

}  // namespace kit::testing
