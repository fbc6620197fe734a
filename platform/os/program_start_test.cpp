#include "platform/os/program_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/os/files.h"
#include "platform/os/scratch_folder.h"

namespace os {
namespace {

const std::string kChildFolder = std::string(OS_TEST_CHILD_DIR) + "/";

// The child's report, once it has appeared (the child writes it whole).
std::string awaitReport(const std::string& path) {
    for (int i = 0; i < 200 && !fileExists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return readFile(path).value;
}

TEST(ProgramPath, ProgramFileInTheFolder) {
    testing::ScratchFolder dir;
    dir.addFile("docview", "", 0755);
    EXPECT_EQ(programPath(dir.path() + "/", "docview.exe"), dir.at("docview"));
    EXPECT_EQ(programPath(dir.path() + "/", "DOCVIEW.EXE"), dir.at("docview"));
    EXPECT_EQ(programPath(dir.path(), "arv3_upgrade.exe"), dir.at("arv3_upgrade"));
}

TEST(StartProgram, PassesArgumentsAsTheyStand) {
    testing::ScratchFolder dir;
    const std::string report = dir.at("report.txt");
    const std::vector<std::string> args = {report, "\"US 1234567\"", "two words",
                                           "$(rm -rf x);|&`id`",
                                           "\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0"};
    ASSERT_TRUE(startProgram(kChildFolder, "os_test_child.exe", args));
    EXPECT_EQ(awaitReport(report),
              "\"US 1234567\"\ntwo words\n$(rm -rf x);|&`id`\n\xd0\x91\xd0\xb0\xd0\xb7\xd0\xb0\n"
              "KIT_SHOW_NO_ACTIVATE=-\n");
}

TEST(StartProgram, ShowWithoutActivatingReachesTheProgram) {
    testing::ScratchFolder dir;
    ASSERT_TRUE(startProgram(kChildFolder, "os_test_child.exe", {dir.at("on.txt")},
                             {.showWithoutActivating = true}));
    EXPECT_EQ(awaitReport(dir.at("on.txt")), "KIT_SHOW_NO_ACTIVATE=1\n");

    // Not inherited from a caller that was itself started that way.
    ::setenv("KIT_SHOW_NO_ACTIVATE", "1", 1);
    const Status status = startProgram(kChildFolder, "os_test_child.exe", {dir.at("off.txt")});
    ::unsetenv("KIT_SHOW_NO_ACTIVATE");
    ASSERT_TRUE(status);
    EXPECT_EQ(awaitReport(dir.at("off.txt")), "KIT_SHOW_NO_ACTIVATE=-\n");
}

TEST(StartProgram, ScenarioIsNotHandedOn) {
    testing::ScratchFolder dir;
    ::setenv("KIT_SCENARIO", "/tmp/scenario.txt", 1);
    ::setenv("KIT_SCENARIO_OUT", "/tmp/scenario.out", 1);
    const Status status = startProgram(kChildFolder, "os_test_child.exe", {dir.at("env.txt")});
    ::unsetenv("KIT_SCENARIO");
    ::unsetenv("KIT_SCENARIO_OUT");
    ASSERT_TRUE(status);
    EXPECT_EQ(awaitReport(dir.at("env.txt")), "KIT_SHOW_NO_ACTIVATE=-\n");
}

TEST(StartProgram, OpenFilesAreNotInherited) {
    testing::ScratchFolder dir;
    dir.addFile("base.db1");
    const int table = ::open(dir.at("base.db1").c_str(), O_RDONLY);  // no close-on-exec
    ASSERT_GE(table, 0);
    ASSERT_EQ(::flock(table, LOCK_SH), 0);
    const Status status = startProgram(kChildFolder, "os_test_child.exe", {dir.at("fds.txt")});
    ASSERT_TRUE(status);
    EXPECT_EQ(awaitReport(dir.at("fds.txt")), "KIT_SHOW_NO_ACTIVATE=-\n");
    // Still open here, and still usable.
    EXPECT_EQ(::flock(table, LOCK_UN), 0);
    ::close(table);
}

TEST(StartProgram, AFailedStartLeavesNoLockBehind) {
    testing::ScratchFolder dir;
    dir.addFile("starter", "not a program", 0755);  // the system refuses to run it
    dir.addFile("config.set");
    for (int i = 0; i < 20; ++i) {
        const int table = ::open(dir.at("config.set").c_str(), O_RDWR);  // no close-on-exec
        ASSERT_GE(table, 0);
        ASSERT_EQ(::flock(table, LOCK_EX | LOCK_NB), 0);
        const Status status = startProgram(dir.path() + "/", "starter.exe", {"\"x\""});
        EXPECT_FALSE(status);
        EXPECT_NE(status.message().find(dir.at("starter")), std::string::npos);
        ::close(table);
        // Reopened at once, as the search program reopens its settings.
        const int again = ::open(dir.at("config.set").c_str(), O_RDWR);
        EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0) << "attempt " << i;
        ::close(again);
    }
}

TEST(StartProgram, MissingOrNotRunnableFails) {
    testing::ScratchFolder dir;
    dir.addFile("starter", "not a program", 0644);
    const Status missing = startProgram(dir.path() + "/", "arv3.exe", {});
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.message().find(dir.at("arv3")), std::string::npos);
    EXPECT_FALSE(startProgram(dir.path() + "/", "starter.exe", {}));
}

// The child writes its report and ends: from then on it runs no more.
TEST(StartProgram, WatchedProgramSeenToEnd) {
    testing::ScratchFolder dir;
    const auto started = startWatchedProgram(kChildFolder, "os_test_child.exe", {dir.at("r.txt")});
    ASSERT_TRUE(started) << started.status.message();
    EXPECT_GT(started.value.pid, 0);
    awaitReport(dir.at("r.txt"));
    bool running = true;
    for (int i = 0; i < 200 && running; ++i) {
        running = programRunning(started.value);
        if (running) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(running);
    EXPECT_TRUE(programRunning({::getpid()}));
    EXPECT_FALSE(programRunning({}));
    EXPECT_FALSE(startWatchedProgram(dir.path() + "/", "arv3.exe", {}));
}

}  // namespace
}  // namespace os
