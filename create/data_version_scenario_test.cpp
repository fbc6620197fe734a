// Showing and stamping the data version through the real builder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "create/collection_fixture.h"
#include "create/core/mark_file.h"
#include "create/pair_fixture.h"
#include "create/scenario_fixture.h"

namespace {

namespace fs = std::filesystem;
using create::testing::CreateScenario;
using create::testing::makeCollection;
using create::testing::makeEmptyIndexes;
using create::testing::makeSettings;
using create::testing::setNumber;
using create::testing::storedNumber;
using create::testing::touch;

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

// The stamp checks nothing of a collection but the marks of a step that did
// not finish: a new collection without indexes, a whole one and one whose
// tables are out of step are stamped; those with the copy's mark or a merge
// journal, sound or damaged, are not, and one box names them.
TEST_F(CreateScenario, StampEveryFolderButThoseLeftUnfinished) {
    makeSettings(work());
    makeCollection(work(), "New");
    const struct {
        const char* folder;
        const char* mark;  // file and bytes
        std::string bytes;
        const char* why;  // "" when stamped
    } subs[] = {
        // A folder name on disk is UTF-8; the box shows it as it is.
        {"Архив 2020", "base.copy",
         create::encodeMark({.stage = "copy", .documents = 0, .upper = 0, .source = 4}),
         "«Перекодировка в UTF8» не завершена. Нажмите «Перекодировка в UTF8» снова."},
        {"2021", "", "", ""},
        {"2019", "base.merge",
         create::encodeMark({"between", 3, 0, 3, std::vector<create::PassedRun>{}}),
         "«Объединение баз - 2» не выполнено. Нажмите «Объединение баз - 2»."},
        {"2018", "base.merge", "between\n0\n3\n",
         "файл base.merge поврежден. Если записи base.db1 и base.db2 верны, удалите файл "
         "base.merge; иначе восстановите базу из копии."},
        {"2017", "", "", ""},
    };
    std::string box = "box stop|Ошибка|";
    for (const auto& sub : subs) {
        makeCollection(work() / sub.folder, sub.folder);
        setNumber(work() / sub.folder / "base.set", "NV", 0);
        if (*sub.mark) touch(work() / sub.folder / sub.mark, sub.bytes);
        if (*sub.why) box += std::string("Папка ") + sub.folder + ": " + sub.why + "\\n";
    }
    makeEmptyIndexes(work() / "2021");
    // base.db1 without its twin (a rename killed halfway) is no unfinished step.
    fs::remove(work() / "2017" / "base.db2");
    setNumber(work() / "base.set", "NV", 0);

    const auto res = runScenario(run("press Win_A Button_b16\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_EQ(create::testing::boxes(res),
              std::vector<std::string>{
                  box + "Работа с этими базами не закончена, их версия не изменена."})
        << res.stdoutText;
    EXPECT_DOUBLE_EQ(storedNumber(work() / "config.set", "NV"), 1.56);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "base.set", "NV"), 1.56);
    for (const auto& sub : subs) {
        SCOPED_TRACE(sub.folder);
        EXPECT_DOUBLE_EQ(storedNumber(work() / sub.folder / "base.set", "NV"), *sub.why ? 0 : 1.56);
        if (*sub.mark) {
            EXPECT_EQ(create::testing::contents(work() / sub.folder / sub.mark), sub.bytes);
        }
    }
}

// The program folder's own collection left between the merges: config.set
// and the sub-folders are stamped all the same.
TEST_F(CreateScenario, StampPassesOverTheProgramFolderBetweenTheMerges) {
    makeSettings(work());
    makeCollection(work(), "Main");
    setNumber(work() / "base.set", "NV", 0);
    touch(work() / "base.merge", "between\n1\n0\n");
    makeCollection(work() / "2021", "Sub");
    setNumber(work() / "2021" / "base.set", "NV", 0);
    const auto res = runScenario(run("press Win_A Button_b16\nclose Win_A\n"));
    ASSERT_EQ(res.exitCode, 0) << res.stderrText << res.stdoutText;
    EXPECT_TRUE(
        res.hasLine("box stop|Ошибка|Папка программы: «Объединение баз - 2» не выполнено. "
                    "Нажмите «Объединение баз - 2».\\nРабота с этой базой не закончена, ее версия "
                    "не изменена."))
        << res.stdoutText;
    EXPECT_DOUBLE_EQ(storedNumber(work() / "base.set", "NV"), 0);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "config.set", "NV"), 1.56);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "2021" / "base.set", "NV"), 1.56);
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
