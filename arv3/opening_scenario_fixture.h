// Scenario runs of the real search program on an X server of the test's own,
// where the desktop opens web addresses and files through xdg-open: a
// stand-in xdg-open on PATH appends its argument to opened.log.
#pragma once

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "arv3/shell_scenario_fixture.h"
#include "platform/kit/testing/virtual_display.h"

namespace arv3::testing {

class OpeningScenario : public Arv3Scenario {
  protected:
    void SetUp() override {
        Arv3Scenario::SetUp();
        ASSERT_FALSE(display.display().empty()) << "Xvfb did not start";
        fs::create_directories(root / "bin");
        const fs::path script = root / "bin" / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << log().string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path log() const { return root / "opened.log"; }

    ScenarioRun runOpening(const std::string& scenario,
                           std::vector<std::pair<std::string, std::string>> env = {}) const {
        const char* path = std::getenv("PATH");
        env.emplace_back("QT_QPA_PLATFORM", "xcb");
        env.emplace_back("DISPLAY", display.display());
        env.emplace_back("PATH", (root / "bin").string() + ":" + (path ? path : ""));
        return run(scenario, {}, std::move(env));
    }

    // arv3.ini of the program folder, UTF-8.
    void writeInstallation(const std::string& lines) const {
        std::ofstream(program() / "arv3.ini") << lines;
    }

    // The opened addresses, once `count` of them are there (the stand-in runs
    // detached from the program) or after five seconds.
    std::vector<std::string> opened(std::size_t count) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<std::string> lines;
        do {
            lines.clear();
            std::ifstream in(log());
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < until);
        return lines;
    }

    // The address the desktop is handed for a file of the program folder.
    std::string fileUrl(const std::string& name) const {
        return "file://" + fs::canonical(program()).string() + "/" + name;
    }

    kit::testing::VirtualDisplay display;
};

}  // namespace arv3::testing
