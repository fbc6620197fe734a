#include "arv3/startup_values.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "arv3/field_controls.h"
#include "arv3/main_window.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

using text::utf8ToCp1251;

TEST(StartupValues, Title) {
    const std::string title = text::cp1251ToUtf8(programTitle(1.56));
    EXPECT_EQ(title,
              "  АРВ-3" + std::string(30, ' ') + kMakerName + std::string(10, ' ') + "Версия 1.56");
}

TEST(StartupValues, CommandLineModes) {
    struct Case {
        std::vector<std::string> args;
        RunMode mode;
    } const cases[] = {
        {{}, {}},
        {{"edit"}, {true, false}},
        {{"EDIT"}, {true, false}},
        {{"Delete"}, {false, true}},
        {{"EDITOR"}, {}},
        {{"EDIT", "DELETE"}, {}},
        {{" EDIT"}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commandLineMode(c.args), c.mode) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(StartupValues, WordForms) {
    struct Case {
        long count;
        const char* word;
    } const cases[] = {
        {0, "документов"},  {1, "документ"},   {2, "документа"},  {4, "документа"},
        {5, "документов"},  {11, "документ"},  {12, "документа"}, {22, "документа"},
        {25, "документов"}, {101, "документ"},
    };
    for (const Case& c : cases) EXPECT_EQ(DOCPROP(c.count), utf8ToCp1251(c.word)) << c.count;
}

TEST(StartupValues, LeftoverUpdateFilesErased) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("arv3-leftover-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The part files of killed downloads go too (those of a running process
    // stay), and nothing of another form.
    const std::string gone = "999999999", running = std::to_string(::getppid());
    const std::vector<std::string> erased = {"upgrade.arv",
                                             "UPGRADE2",
                                             "arv3_upgrade",
                                             "new.arv",
                                             ".upgrade2.arv.part" + gone + "-0",
                                             ".arv3_upgrade.part" + gone + "-3"};
    const std::vector<std::string> kept = {
        "keep.arv", ".upgrade2.arv.part" + running + "-0", ".upgrade2.arv.part" + gone,
        ".arv3_upgrade.exe.part" + gone + "-0", ".new.arv.part" + gone + "-0"};
    for (const auto& names : {erased, kept})
        for (const std::string& name : names) std::ofstream(dir / name) << "x";
    eraseLeftoverUpdateFiles(dir.string() + "/");
    for (const std::string& name : erased) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace arv3
