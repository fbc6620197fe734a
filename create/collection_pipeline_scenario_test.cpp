// The builder's steps one after the other in an empty folder: empty collection,
// documents put in, catalogues, indexes, version stamp. What is left is exactly
// the collection's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/collection_fixture.h"
#include "create/scenario_fixture.h"

namespace {

namespace fs = std::filesystem;
using create::testing::appendDocument;
using create::testing::CreateScenario;
using create::testing::entries;
using create::testing::recordCount;
using create::testing::storedNumber;
using kit::testing::runScenario;

TEST_F(CreateScenario, EmptyFolderToStampedCollection) {
    auto created = runScenario(run("press Win_A Button_a01\npress Win_cr Button_cr1\nclose Win_A\n"));
    ASSERT_EQ(created.exitCode, 0) << created.stdoutText << created.stderrText;

    appendDocument(work(), "RU", "2000001", "Title one");
    appendDocument(work(), "RU", "2000002", "Title two");
    appendDocument(work(), "US", "5000003", "Other");

    const std::string steps =
        "press Win_A Button_a11\n"
        "press Win3 BUTTON_1\n"
        "waitfor 30 Win3 LABEL_D6 Справочники созданы.\n"
        "close Win3\n"
        "press Win_A Button_a12\n"
        "press Win3 BUTTON_1\n"
        "waitfor 60 Win3 LABEL_D6 Индексация завершена.\n"
        "close Win3\n"
        "press Win_A Button_b16\n"
        "close Win_A\n";
    auto built = runScenario(run(steps, {{"CREATE_TEST_INDEX_WAIT_MS", "0"}}));
    ASSERT_EQ(built.exitCode, 0) << built.stdoutText << built.stderrText;
    EXPECT_EQ(built.output().find("box "), std::string::npos) << built.output();

    const std::vector<std::string> expected = {
        "base.db1",  "base.db2",  "base.fpt",   "base.set",  "ctf13.set", "ctf19.set",
        "ctf51.set", "ctf511.set", "i11.hsx",   "i13.hsx",   "i19.hsx",   "i51.hsx",
        "i511.hsx",  "i54.hsx",   "i54en.hsx",  "i57.hsx",   "i57en.hsx", "i71.hsx",
        "i72.hsx",   "sp1.dbf",   "sp1.fpt"};
    EXPECT_EQ(entries(work()), expected);
    EXPECT_DOUBLE_EQ(storedNumber(work() / "base.set", "NV"), 1.56);
    EXPECT_EQ(recordCount(work() / "ctf19.set"), 2u);  // RU, US
    EXPECT_EQ(recordCount(work() / "ctf13.set"), 0u);  // no kind codes
    for (const char* idx : {"i11.hsx", "i13.hsx", "i19.hsx", "i51.hsx", "i511.hsx"})
        EXPECT_EQ(fs::file_size(work() / idx), 512u + 16u * 3u) << idx;
    for (const char* idx : {"i54.hsx", "i57.hsx", "i54en.hsx", "i57en.hsx", "i71.hsx", "i72.hsx"})
        EXPECT_EQ(fs::file_size(work() / idx), 512u + 64u * 3u) << idx;
}

}  // namespace
