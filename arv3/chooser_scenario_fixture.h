// Scenario runs over a program folder that holds several collections, with a
// stand-in starter that records the argument it was started with.
#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "arv3/shell_scenario_fixture.h"
#include "platform/table/table.h"
#include "platform/text/codepage.h"

namespace arv3::testing {

class ChooserScenario : public Arv3Scenario {
  protected:
    // A collection named `name` of data version `nv` in the sub-folder `sub`
    // ("" for the program folder).
    void addCollection(const std::string& sub, const std::string& name, double nv = 1.56) {
        FixtureCollection c = sample();
        c.NAME = name;
        c.NV = nv;
        writeCollection(sub.empty() ? program() : program() / sub, c);
    }

    // A starter that writes its first argument into starter-argument.txt.
    void writeStandInStarter() const {
        const fs::path path = program() / "starter";
        std::ofstream(path) << "#!/bin/sh\nprintf '%s' \"$1\" > starter-argument.txt\n";
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    }

    // What the stand-in starter recorded; empty when it has not run.
    std::string starterArgument() const {
        const fs::path path = program() / "starter-argument.txt";
        // The starter runs beside the ending program: give it a moment.
        for (int i = 0; i < 100 && !fs::exists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A collection's name as the chooser lists it: padded to the field's 100
    // characters (UTF-8 here).
    static std::string listed(const std::string& name) {
        return name + std::string(100 - text::utf8ToCp1251(name).size(), ' ');
    }

    std::string storedKey() const {
        auto t = table::Table::open((program() / "config.set").string());
        EXPECT_TRUE(t.isOk());
        return t.isOk() ? *(*t)->getTrimmed("IS_BASE") : "";
    }
};

}  // namespace arv3::testing
