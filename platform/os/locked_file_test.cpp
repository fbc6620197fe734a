#include "platform/os/locked_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/files.h"
#include "platform/os/scratch_folder.h"

namespace os {
namespace {

using testing::ScratchFolder;

TEST(LockedWriter, HeldUntilClosedThenReadWhole) {
    ScratchFolder dir;
    dir.addFile("EXCHANGE.IDX", "old");
    auto writer = LockedWriter::create(dir.at("exchange.idx"));
    ASSERT_TRUE(writer) << writer.status.message();
    EXPECT_EQ(writer.value.path(), dir.at("EXCHANGE.IDX"));  // the existing spelling
    ASSERT_TRUE(writer.value.write("line 1\r\n"));
    // A reader finds it busy, not half written nor the old contents.
    EXPECT_FALSE(readFileNotBeingWritten(dir.at("exchange.idx")));
    ASSERT_TRUE(writer.value.write("line 2\r\n"));
    ASSERT_TRUE(writer.value.close());
    auto read = readFileNotBeingWritten(dir.at("exchange.idx"));
    ASSERT_TRUE(read) << read.status.message();
    EXPECT_EQ(read.value, "line 1\r\nline 2\r\n");
    EXPECT_FALSE(writer.value.write("more"));
}

TEST(LockedWriter, ReplacesALinkInsteadOfWritingThroughIt) {
    ScratchFolder dir;
    dir.addFile("base.set", "keep");
    ASSERT_EQ(::symlink("base.set", dir.at("draw1").c_str()), 0);
    {
        auto writer = LockedWriter::create(dir.at("draw1"));
        ASSERT_TRUE(writer) << writer.status.message();
        ASSERT_TRUE(writer.value.write("picture"));
    }
    EXPECT_EQ(readFile(dir.at("base.set")).value, "keep");
    struct stat st;
    ASSERT_EQ(::lstat(dir.at("draw1").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(readFile(dir.at("draw1")).value, "picture");
}

TEST(LockedWriter, RefusesWhatCannotBeReplaced) {
    ScratchFolder dir;
    dir.addFolder("draw1");
    dir.addFile("draw2", "x", 0444);
    dir.addFile("draw3", "held");
    const int fd = ::open(dir.at("draw3").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    for (const char* name : {"draw1", "draw2", "draw3"})
        EXPECT_FALSE(LockedWriter::create(dir.at(name))) << name;
    ::close(fd);
    EXPECT_EQ(readFile(dir.at("draw3")).value, "held");
}

TEST(ReadFileNotLink, RefusesLinksAndPipes) {
    ScratchFolder dir;
    dir.addFile("base.set", "secret");
    ASSERT_EQ(::symlink("base.set", dir.at("RU 1.gif").c_str()), 0);
    ASSERT_EQ(::mkfifo(dir.at("RU 2.gif").c_str(), 0644), 0);
    EXPECT_FALSE(readFileNotLink(dir.at("RU 1.gif")));
    EXPECT_FALSE(readFileNotLink(dir.at("RU 2.gif")));
    EXPECT_EQ(readFileNotLink(dir.at("base.set")).value, "secret");
}

}  // namespace
}  // namespace os
