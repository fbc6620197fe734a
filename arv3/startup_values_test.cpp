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
    for (const char* name : {"upgrade.arv", "UPGRADE2", "arv3_upgrade", "new.arv", "keep.arv"})
        std::ofstream(dir / name) << "x";
    eraseLeftoverUpdateFiles(dir.string() + "/");
    for (const char* name : {"upgrade.arv", "UPGRADE2", "arv3_upgrade", "new.arv"})
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::exists(dir / "keep.arv"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace arv3
