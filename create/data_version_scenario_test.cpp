// Showing and stamping the data version through the real builder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "create/collection_fixture.h"
#include "create/scenario_fixture.h"

namespace {

namespace fs = std::filesystem;
using create::testing::CreateScenario;
using create::testing::makeCollection;
using create::testing::makeEmptyIndexes;
using create::testing::makeSettings;
using create::testing::setNumber;
using create::testing::storedNumber;

std::string named(const std::string& name) {
    std::string s = name;
    s.resize(100, ' ');
    return s;
}

const char* const kShow =
    "press Win_A Button_b15\n"
    "windows\n"
    "get Win_sel LABEL_E001\n"
    "dump Win_sel List_sel\n";

TEST_F(CreateScenario, VersionWithoutDataSaysSo) {
    makeSettings(work());  // config.set alone is no data
    fs::create_directories(work() / "2020" / "deep");
    makeCollection(work() / "2020" / "deep", "Deep");
    const auto res = runScenario(run("press Win_A Button_b15\nwindows\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_TRUE(res.hasLine("box stop|Ошибка|Данных не обнаружено!")) << res.stdoutText;
    EXPECT_FALSE(res.hasLine("window Win_sel\tВыбор базы данных")) << res.stdoutText;
}

// Collections in sub-folders only: listed in descending order with their
// versions, "0.00" before stamping and "1.56" after; dot-named folders and
// collections two levels down are neither listed nor stamped, read-only
// folders are; no config.set is created.
TEST_F(CreateScenario, VersionOfSubFolderCollections) {
    for (const char* sub : {"2020", "2021", "ro", ".hidden"}) {
        makeCollection(work() / sub, std::string("Base ") + sub);
        makeEmptyIndexes(work() / sub);
        setNumber(work() / sub / "base.set", "NV", 0);
    }
    makeCollection(work() / "2019" / "deep", "Deep");
    setNumber(work() / "2019" / "deep" / "base.set", "NV", 0);
    ::chmod((work() / "ro").c_str(), 0555);

    const auto res = runScenario(run(std::string(kShow) +
                                     "close Win_sel\n"
                                     "press Win_A Button_b16\n" +
                                     kShow + "close Win_A\n"));
    ::chmod((work() / "ro").c_str(), 0755);
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_EQ(res.output().find("box "), std::string::npos) << res.output();
    for (const char* v : {"0.00", "1.56"}) {
        SCOPED_TRACE(v);
        const int first = res.indexOf(std::string("row 1: ") + named("Base ro") + v);
        EXPECT_GE(first, 0) << res.stdoutText;
        EXPECT_EQ(res.lines.at(first + 1), "row 2: " + named("Base 2021") + v);
        EXPECT_EQ(res.lines.at(first + 2), "row 3: " + named("Base 2020") + v);
        const bool more = first + 3 < static_cast<int>(res.lines.size()) &&
                          res.lines[first + 3].rfind("row ", 0) == 0;
        EXPECT_FALSE(more) << res.stdoutText;
    }
    EXPECT_TRUE(res.hasLine("value Win_sel.LABEL_E001=config.set отсутствует")) << res.stdoutText;
    EXPECT_DOUBLE_EQ(storedNumber(work() / ".hidden" / "base.set", "NV"), 0);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "2019" / "deep" / "base.set", "NV"), 0);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "ro" / "base.set", "NV"), 1.56);
    EXPECT_FALSE(fs::exists(work() / "config.set"));
}

// After the delivery step: config.set reads 0.00 until stamped; the program
// folder's own line comes first and carries no version.
TEST_F(CreateScenario, VersionOfTheProgramFolder) {
    makeCollection(work(), "Main");
    makeEmptyIndexes(work());
    makeSettings(work());
    makeCollection(work() / "2021", "Sub");
    makeEmptyIndexes(work() / "2021");
    setNumber(work() / "2021" / "base.set", "NV", 1.5);
    const auto res = runScenario(run(std::string(kShow) +
                                     "press Win_A Button_b15\n"
                                     "windows\n"
                                     "close Win_sel\n"
                                     "press Win_A Button_b16\n" +
                                     kShow + "close Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    const int before = res.indexOf("value Win_sel.LABEL_E001=0.00");
    const int after = res.indexOf("value Win_sel.LABEL_E001=1.56");
    ASSERT_GE(before, 0) << res.stdoutText;
    ASSERT_GT(after, before) << res.stdoutText;
    EXPECT_EQ(res.lines.at(before + 1), "row 1: " + named("Main"));
    EXPECT_EQ(res.lines.at(before + 2), "row 2: " + named("Sub") + "1.50");
    EXPECT_EQ(res.lines.at(after + 1), "row 1: " + named("Main"));
    EXPECT_EQ(res.lines.at(after + 2), "row 2: " + named("Sub") + "1.56");
    EXPECT_TRUE(res.hasLine("window Win_sel\tВыбор базы данных")) << res.stdoutText;
    EXPECT_DOUBLE_EQ(storedNumber(work() / "config.set", "NV"), 1.56);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "base.set", "NV"), 1.56);
}

// A collection without all of its eleven indexes is not stamped, nor is
// anything else: the box names the missing files.
TEST_F(CreateScenario, StampRefusesACollectionMissingAnIndex) {
    makeSettings(work());
    makeCollection(work(), "Main");
    makeEmptyIndexes(work());
    setNumber(work() / "base.set", "NV", 0);
    for (const char* gone : {"i57en.hsx", "i72.hsx"}) fs::remove(work() / gone);
    const auto res = runScenario(run("press Win_A Button_b16\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_TRUE(
        res.hasLine("box stop|Ошибка|Папка программы: Не найдены индексы: i57en.hsx, "
                    "i72.hsx.\\nВерсия не выставлена."))
        << res.stdoutText;
    EXPECT_DOUBLE_EQ(storedNumber(work() / "base.set", "NV"), 0);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "config.set", "NV"), 0);
}

// A rename killed before base.db1 took its name leaves the other two files of
// the subset under the collection's names: not a collection to stamp.
TEST_F(CreateScenario, StampRefusesAHalfMovedSubset) {
    makeSettings(work());
    makeCollection(work(), "Main");
    setNumber(work() / "base.set", "NV", 0);
    fs::rename(work() / "base.db1", work() / "base2.db1");
    const auto res = runScenario(run("press Win_A Button_b16\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_TRUE(res.hasLine(
        "box stop|Ошибка|Папка программы: Файл base.db1 не найден.\\nВерсия не выставлена."))
        << res.stdoutText;
    EXPECT_DOUBLE_EQ(storedNumber(work() / "base.set", "NV"), 0);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "config.set", "NV"), 0);
}

// The naming window keeps base.set open; stamping still reaches it.
TEST_F(CreateScenario, StampWhileTheNamingWindowIsOpen) {
    makeCollection(work(), "Main");
    makeEmptyIndexes(work());
    setNumber(work() / "base.set", "NV", 0);
    const auto res = runScenario(
        run("press Win_A Button_a10\npress Win_A Button_b16\nclose Win_name\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_DOUBLE_EQ(storedNumber(work() / "base.set", "NV"), 1.56);
}

}  // namespace
