// Creating an empty collection and removing files, through the real builder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/collection_fixture.h"
#include "create/scenario_fixture.h"
#include "platform/os/file_names.h"

namespace {

namespace fs = std::filesystem;
using create::testing::CreateScenario;
using create::testing::entries;
using create::testing::InFolder;
using create::testing::makeCollection;
using create::testing::makeSettings;
using create::testing::recordCount;
using create::testing::storedField;
using create::testing::storedNumber;
using create::testing::touch;

const std::vector<std::string> kEmptyCollection = {"base.db1", "base.db2", "base.fpt",
                                                   "base.set", "sp1.dbf",  "sp1.fpt"};

// The program files and the card template, which no removal touches.
std::vector<std::string> programFiles() {
    return {os::programFileName("arv3.exe"), os::programFileName("docview.exe"),
            os::programFileName("starter.exe"), "doctemplate.htm"};
}

// A built collection with subset tables, settings, catalogues, indexes,
// working files and delivered program files.
void makeBuiltFolder(const fs::path& dir) {
    makeCollection(dir, "Old name");
    makeSettings(dir);
    {
        InFolder in(dir);
        ASSERT_TRUE(collection::CRBASE1(collection::kSubsetKind));
        ASSERT_TRUE(collection::CRBASE2(collection::kSubsetKind));
        auto t = table::Table::open("base.db1");
        ASSERT_TRUE(t);
        ASSERT_TRUE((*t)->append());
    }
    for (const char* f : {"ctf13.set", "ctf19.set", "ctf51.set", "ctf511.set", "i11.hsx", "i13.hsx",
                          "i19.hsx", "i51.hsx", "i511.hsx", "i54.hsx", "i54en.hsx", "i57.hsx",
                          "i57en.hsx", "i71.hsx", "i72.hsx", "sp2.dbf", "sp2.fpt"})
        touch(dir / f);
    touch(dir / os::programFileName("picture.exe"));
    for (const std::string& f : programFiles()) touch(dir / f);
}

const char* const kCreate =
    "press Win_A Button_a01\n"
    "press Win_cr Button_cr1\n"
    "windows\n"
    "close Win_A\n";

TEST_F(CreateScenario, CreationInAnEmptyFolder) {
    const auto res = runScenario(run(kCreate));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win_cr\t")) << res.stdoutText;
    EXPECT_EQ(entries(work()), kEmptyCollection);
    for (const char* t : {"base.db1", "base.db2", "sp1.dbf"})
        EXPECT_EQ(recordCount(work() / t), 0u) << t;
    EXPECT_EQ(recordCount(work() / "base.set"), 1u);
    EXPECT_EQ(storedField(work() / "base.set", "NAME"), std::string(100, ' '));
    EXPECT_DOUBLE_EQ(storedNumber(work() / "base.set", "NV"), 1.56);
}

TEST_F(CreateScenario, CreationOverABuiltCollection) {
    makeBuiltFolder(work());
    touch(work() / "draw1");  // picture tool's numbered file: stays
    const auto res = runScenario(run(kCreate));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    std::vector<std::string> expected = kEmptyCollection;
    for (const std::string& f : programFiles()) expected.push_back(f);
    expected.push_back("draw1");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(work()), expected);
    EXPECT_EQ(recordCount(work() / "base.db1"), 0u);
    EXPECT_EQ(storedField(work() / "base.set", "NAME"), std::string(100, ' '));
}

// Win_name leaves base.set open; creating must still replace it.
TEST_F(CreateScenario, CreationWhileTheNamingWindowHoldsTheHeader) {
    makeCollection(work(), "Old name");
    const auto res =
        runScenario(run("press Win_A Button_a10\n"
                        "press Win_A Button_a01\n"
                        "press Win_cr Button_cr1\n"
                        "close Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_EQ(storedField(work() / "base.set", "NAME"), std::string(100, ' '));
}

TEST_F(CreateScenario, NoChangesNothing) {
    struct Case {
        const char* what;
        const char* scenario;
    } const cases[] = {
        {"Нет of Win_cr", "press Win_A Button_a01\npress Win_cr Button_cr2\nclose Win_A\n"},
        {"close box of Win_cr", "press Win_A Button_a01\nclose Win_cr\nclose Win_A\n"},
        {"Нет of the alert", "answer Нет\npress Win_A Button_b01\nclose Win_A\n"},
    };
    makeBuiltFolder(work());
    const auto before = entries(work());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto res = runScenario(run(c.scenario));
        ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
        EXPECT_EQ(entries(work()), before);
        EXPECT_EQ(recordCount(work() / "base.db1"), 1u);
    }
}

TEST_F(CreateScenario, DeleteAllAsksThenRemovesTheCollection) {
    makeBuiltFolder(work());
    fs::create_directories(work() / "temp");
    touch(work() / "temp" / "vyp001.dbf");
    for (const char* f : {"exchange.idx", "draw1", "a.gif", "b.jpg"}) touch(work() / f);
    const auto res = runScenario(run("answer Да\npress Win_A Button_b01\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_TRUE(res.hasLine("box ALERT_ICO||Удалить все файлы программы? ")) << res.stdoutText;
    EXPECT_TRUE(res.hasLine("pressed Да")) << res.stdoutText;
    std::vector<std::string> expected = programFiles();
    for (const char* f : {"temp", "exchange.idx", "draw1", "a.gif", "b.jpg"}) expected.push_back(f);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(work()), expected);
    EXPECT_TRUE(fs::exists(work() / "temp" / "vyp001.dbf"));
}

// base.set held open by the naming window stays; the removal goes on.
TEST_F(CreateScenario, DeleteAllLeavesAFileHeldOpen) {
    makeBuiltFolder(work());
    const auto res = runScenario(
        run("press Win_A Button_a10\nanswer Да\npress Win_A Button_b01\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    std::vector<std::string> expected = programFiles();
    expected.push_back("base.set");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(work()), expected);
}

TEST_F(CreateScenario, DeleteTemporaryFiles) {
    makeCollection(work());
    makeSettings(work());
    const std::vector<std::string> removed = {
        "exchange.idx", "sp2.dbf",  "sp2.fpt", os::programFileName("picture.exe"),
        "draw1",        "DRAW22",   "a.gif",   "B.GIF",
        "c.Png",        "draw1.gif"};
    const std::vector<std::string> kept = {"draw1.tif", "x.jpg", "drawing.txt", ".hidden.gif",
                                           "readme"};
    for (const auto& f : removed) touch(work() / f);
    for (const auto& f : kept) touch(work() / f);
    fs::create_directories(work() / "dir.gif");
    const auto before = entries(work());
    const auto res = runScenario(run("press Win_A Button_a09\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_EQ(res.output().find("box "), std::string::npos) << res.output();
    std::vector<std::string> expected = {"base.db1",    "base.db2",   "base.fpt", "base.set",
                                         "browser.set", "config.set", "doc.set",  "dir.gif"};
    for (const auto& f : kept) expected.push_back(f);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(work()), expected);
}

TEST_F(CreateScenario, DeleteTemporaryFilesInAnEmptyFolder) {
    const auto res = runScenario(run("press Win_A Button_a09\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_TRUE(entries(work()).empty());
}

}  // namespace
