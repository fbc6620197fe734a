/*
 * Checks the file operations of files.h, along with isReadOnlyEntry and eraseLeftParts, each test
 * in its own ScratchFolder built with addFile and addFolder. Most paths are passed in a different
 * case from the one stored, so every check also covers the look-up regardless of case. OpenTable
 * takes a shared flock the way the table engine holds a table. The tests that expect an erase,
 * rename or replace to be refused rely on that lock lasting until the object is destroyed.
 * Contents are read back through readFile by contents, and permissions by modeOf.
 */
#include "platform/os/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/attributes.h"
#include "platform/os/file_writing.h"
#include "platform/os/folder_listing.h"
#include "platform/os/scratch_folder.h"

namespace os {
namespace {

using testing::ScratchFolder;

// The permission bits of the entry (link followed), including the set-id and sticky bits. It gives
// 0 when stat fails, so a missing file matches no mode a test expects.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Only the bytes are compared; the status of the read is not checked here.
std::string contents(const std::string& path) {
    return readFile(path).value;
}

// Holds a file open under a shared flock, as the table engine holds a table.
class OpenTable {
  public:
    // The flock is taken only when the open succeeded; it lasts until the destructor closes the
    // descriptor, which releases it.
    explicit OpenTable(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_SH);
    }
    ~OpenTable() { ::close(fd_); }

  private:
    int fd_;
};

TEST(Exists, FilesAndFolders) {
    ScratchFolder dir;
    dir.addFile("Base.DB1");
    dir.addFolder("Temp");
    // The link points at a name that does not exist, so the entry is there but its target is not.
    ASSERT_EQ(::symlink("gone", dir.at("dangling").c_str()), 0);
    EXPECT_TRUE(fileExists(dir.at("BASE.DB1")));
    EXPECT_FALSE(folderExists(dir.at("BASE.DB1")));
    EXPECT_TRUE(folderExists(dir.at("TEMP")));
    // "temp" resolves to the folder Temp, so it is not a file.
    EXPECT_FALSE(fileExists(dir.at("temp")));
    EXPECT_FALSE(fileExists(dir.at("base.db2")));
    // A dangling link is an entry that is not a folder, so fileExists counts it even though
    // nothing can be read through it.
    EXPECT_TRUE(fileExists(dir.at("dangling")));
}

TEST(WriteFile, CreatesInLowerCaseAndReadsBack) {
    ScratchFolder dir;
    // The length is given so that the NUL byte is kept; with 0x1a and 0xff as well, this shows
    // every byte passes through writeFile and readFile unchanged.
    const std::string bytes("a\0b\x1a\xff", 5);
    ASSERT_TRUE(writeFile(dir.at("INDEX.HTML"), bytes));
    EXPECT_EQ(contents(dir.at("index.html")), bytes);
    EXPECT_EQ(contents(dir.at("Index.Html")), bytes);
    // Nothing but the file is left in the folder, not even a hidden one.
    auto listing = listFolder(dir.path(), {.includeHidden = true});
    // A single entry shows that the file written beside the target was renamed into place, not
    // left behind.
    ASSERT_EQ(listing.value.size(), 1u);
    EXPECT_EQ(listing.value[0].name, "index.html");
}

TEST(WriteFile, ReplacesWholeAndKeepsPermissions) {
    ScratchFolder dir;
    dir.addFile("Doc.Set", "old and longer", 0640);
    // The shorter new text must leave no tail of the old one, and the file keeps 0640 instead of
    // the mode a new file gets.
    ASSERT_TRUE(writeFile(dir.at("DOC.SET"), "new"));
    EXPECT_EQ(contents(dir.at("Doc.Set")), "new");
    EXPECT_EQ(modeOf(dir.at("Doc.Set")), 0640u);
    // Empty bytes still create the file.
    ASSERT_TRUE(writeFile(dir.at("empty"), ""));
    EXPECT_EQ(contents(dir.at("empty")), "");
}

TEST(WriteFile, FailsAndKeepsTheOldBytes) {
    ScratchFolder dir;
    dir.addFile("ro.txt", "kept", 0444);
    dir.addFolder("sub");
    EXPECT_FALSE(writeFile(dir.at("ro.txt"), "lost"));
    EXPECT_EQ(contents(dir.at("ro.txt")), "kept");
    EXPECT_FALSE(writeFile(dir.at("sub"), "x"));
    // The parent folder does not exist; the failure message must contain its name.
    const Status missingFolder = writeFile(dir.at("nofolder/x.txt"), "x");
    EXPECT_FALSE(missingFolder);
    EXPECT_NE(missingFolder.message().find("nofolder"), std::string::npos);
}

TEST(ReadFile, Failures) {
    ScratchFolder dir;
    dir.addFolder("sub");
    EXPECT_FALSE(readFile(dir.at("missing")));
    EXPECT_FALSE(readFile(dir.at("sub")));
}

TEST(ReadSmallFile, RegularFilesUpToTheLimitOnly) {
    ScratchFolder dir;
    dir.addFile("card.htm", "12345");
    ASSERT_EQ(::mkfifo(dir.at("fifo.htm").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.at("zero.htm").c_str()), 0);
    ASSERT_EQ(::symlink(dir.at("fifo.htm").c_str(), dir.at("link.htm").c_str()), 0);
    EXPECT_EQ(readSmallFile(dir.at("card.htm"), 5).value, "12345");
    // A limit one byte below the size fails instead of returning a cut file.
    EXPECT_FALSE(readSmallFile(dir.at("card.htm"), 4));
    // Neither waits for a writer nor reads a device without end.
    for (const char* name : {"fifo.htm", "zero.htm", "link.htm"}) {
        // A limit of 1 << 20 bytes is far above any size here, so the failure comes from the kind
        // of entry: a FIFO, a link to /dev/zero and a link to the FIFO.
        const Result<std::string> read = readSmallFile(dir.at(name), 1 << 20);
        EXPECT_FALSE(read) << name;
        EXPECT_NE(read.status.message().find("not a regular file"), std::string::npos) << name;
        // readFile refuses the same entries.
        EXPECT_FALSE(readFile(dir.at(name))) << name;
    }
}

TEST(ReadOnlyEntry, FilesAndFoldersByTheirBits) {
    ScratchFolder dir;
    dir.addFile("Base.Set", "", 0444);
    dir.addFile("base.db1", "", 0644);
    dir.addFolder("cd");
    ASSERT_EQ(::chmod(dir.at("cd").c_str(), 0555), 0);
    EXPECT_TRUE(isReadOnlyEntry(dir.at("BASE.SET")));
    EXPECT_FALSE(isReadOnlyEntry(dir.at("base.db1")));
    // A folder without write bits (0555) counts as read-only, as a file does.
    EXPECT_TRUE(isReadOnlyEntry(dir.at("cd")));
    // The writable scratch folder itself is not read-only, nor is a missing entry.
    EXPECT_FALSE(isReadOnlyEntry(dir.path()));
    EXPECT_FALSE(isReadOnlyEntry(dir.at("missing")));
    ::chmod(dir.at("cd").c_str(), 0755);
}

TEST(EraseFile, ErasesOnlyWhatMayGo) {
    ScratchFolder dir;
    dir.addFile("Upgrade.Arv");
    dir.addFile("ro.exe", "", 0444);
    dir.addFile("open.db1");
    dir.addFolder("temp");
    // open.db1 stays locked for the whole test.
    OpenTable table(dir.at("open.db1"));

    EXPECT_TRUE(eraseFile(dir.at("UPGRADE.ARV")));
    EXPECT_FALSE(fileExists(dir.at("Upgrade.Arv")));
    // Each pair is a name and a text the failure message must contain: the file erased just above,
    // a 0444 file, the locked file and a folder.
    const std::pair<const char*, const char*> refused[] = {
        {"upgrade.arv", "No such file"},
        {"ro.exe", "read-only"},
        {"open.db1", "in use"},
        {"temp", "folder"},
    };
    for (const auto& [name, reason] : refused) {
        const Status status = eraseFile(dir.at(name));
        EXPECT_FALSE(status) << name;
        EXPECT_NE(status.message().find(reason), std::string::npos) << status.message();
    }
    // The refused erasures left both files in place.
    EXPECT_TRUE(fileExists(dir.at("ro.exe")));
    EXPECT_TRUE(fileExists(dir.at("open.db1")));
}

TEST(EraseFile, ErasesOnceTheTableIsClosed) {
    ScratchFolder dir;
    dir.addFile("base.db1");
    {
        OpenTable table(dir.at("base.db1"));
        EXPECT_FALSE(eraseFile(dir.at("base.db1")));
    }
    // The block has ended, so the descriptor is closed and the lock released; the same erase now
    // succeeds.
    EXPECT_TRUE(eraseFile(dir.at("base.db1")));
}

TEST(RenameEntry, RenamesWithoutEverReplacing) {
    ScratchFolder dir;
    dir.addFile("base2.db1", "new");
    dir.addFile("Base.DB1", "old");
    dir.addFile("draw1", "picture", 0444);
    dir.addFile("open.fpt");
    OpenTable table(dir.at("open.fpt"));

    // Base.DB1 exists in another case, so the rename is refused and neither file changes.
    EXPECT_FALSE(renameEntry(dir.at("BASE2.DB1"), dir.at("BASE.DB1")));
    EXPECT_EQ(contents(dir.at("base2.db1")), "new");
    EXPECT_EQ(contents(dir.at("Base.DB1")), "old");

    // A read-only file may be renamed, and the new name may contain a space.
    EXPECT_TRUE(renameEntry(dir.at("DRAW1"), dir.at("US 000001234567.GIF")));
    EXPECT_EQ(contents(dir.at("us 000001234567.gif")), "picture");
    EXPECT_FALSE(fileExists(dir.at("draw1")));

    EXPECT_FALSE(renameEntry(dir.at("missing"), dir.at("other")));
    // open.fpt is locked by table, so it is not moved.
    EXPECT_FALSE(renameEntry(dir.at("open.fpt"), dir.at("moved.fpt")));
    EXPECT_TRUE(fileExists(dir.at("open.fpt")));

    // Same file under another case: nothing to do.
    EXPECT_TRUE(renameEntry(dir.at("base2.db1"), dir.at("BASE2.DB1")));
    // The rename to BASE2.DB1 just before succeeded without touching the file.
    EXPECT_EQ(contents(dir.at("base2.db1")), "new");
}

TEST(ReplaceFile, ReplacesWhatNoOneHolds) {
    ScratchFolder dir;
    // Three sources holding "new", one for each target below.
    for (const char* name : {"i11.hsx.new", "i13.hsx.new", "i19.hsx.new"}) dir.addFile(name, "new");
    dir.addFile("I11.HSX", "old");
    dir.addFile("i13.hsx", "held");
    dir.addFile("i19.hsx", "read-only", 0444);
    OpenTable held(dir.at("i13.hsx"));
    // fileInUse is true only for the locked file; a missing file is not in use.
    EXPECT_FALSE(fileInUse(dir.at("i11.hsx")));
    EXPECT_TRUE(fileInUse(dir.at("i13.hsx")));
    EXPECT_FALSE(fileInUse(dir.at("missing.hsx")));

    // The source is used up: afterwards only the target name holds the new bytes.
    EXPECT_TRUE(replaceFile(dir.at("i11.hsx.new"), dir.at("i11.hsx")));
    EXPECT_EQ(contents(dir.at("I11.HSX")), "new");
    EXPECT_FALSE(fileExists(dir.at("i11.hsx.new")));
    // Held and read-only targets are not replaced, and their old bytes remain.
    EXPECT_FALSE(replaceFile(dir.at("i13.hsx.new"), dir.at("i13.hsx")));
    EXPECT_FALSE(replaceFile(dir.at("i19.hsx.new"), dir.at("i19.hsx")));
    EXPECT_EQ(contents(dir.at("i13.hsx")), "held");
    EXPECT_EQ(contents(dir.at("i19.hsx")), "read-only");
    // The source whose replace was refused is still there and can go to a name that has no file
    // yet.
    EXPECT_TRUE(replaceFile(dir.at("i13.hsx.new"), dir.at("i57.hsx")));
    EXPECT_FALSE(replaceFile(dir.at("missing"), dir.at("i57.hsx")));
}

TEST(EraseLeftParts, OnlyThoseOfTheTargetWhoseWriterIsGone) {
    ScratchFolder dir;
    // 999999999 is taken as a process that is not running; getppid gives one that is running while
    // the test runs.
    const std::string gone = "999999999", running = std::to_string(::getppid());
    const struct {
        std::string name;
        bool erased;
    } cases[] = {
        {".ctf19.set.part" + gone + "-0", true},
        {".ctf19.set.part" + gone + "-12.new", true},
        {".ctf19.set.part" + running + "-0", false},
        {".ctf19.set.part" + running + "-0.new", false},
        {".ctf19.set.part" + gone + "-", false},
        {".ctf19.set.part" + gone + "-0x", false},
        {".ctf19.set.part" + gone, false},
        {".ctf13.set.part" + gone + "-0", false},
        {"ctf19.set", false},
    };
    // Every case is created first; then eraseLeftParts is given the target ctf19.set.
    for (const auto& c : cases) ASSERT_TRUE(writeFile(dir.at(c.name), "x"));
    eraseLeftParts(dir.at("ctf19.set"));
    // Only names of the form ".ctf19.set.part<pid>-<digits>", optionally with ".new", whose pid is
    // not running are erased. A missing or non-numeric count, a missing dash, another target and
    // the target itself all stay.
    for (const auto& c : cases) EXPECT_EQ(fileExists(dir.at(c.name)), !c.erased) << c.name;
}

TEST(RenameEntry, Folders) {
    ScratchFolder dir;
    dir.addFolder("Old");
    dir.addFolder("taken");
    // "old" finds Old and "TAKEN" finds taken, which is never replaced.
    EXPECT_FALSE(renameEntry(dir.at("old"), dir.at("TAKEN")));
    EXPECT_TRUE(renameEntry(dir.at("old"), dir.at("New")));
    EXPECT_TRUE(folderExists(dir.at("new")));
}

TEST(CopyFile, CopiesBytesAndPermissions) {
    ScratchFolder dir;
    dir.addFile("arv3", "program", 0755);
    dir.addFile("there", "old");
    dir.addFile("ro", "kept", 0444);
    ASSERT_TRUE(copyFile(dir.at("ARV3"), dir.at("Copy")));
    EXPECT_EQ(contents(dir.at("copy")), "program");
    // Only the owner's run bit is checked: the copy must keep the execute permission of the 0755
    // source.
    EXPECT_EQ(modeOf(dir.at("copy")) & 0100, 0100u);

    // With replace false an existing target makes the copy fail and keeps its bytes; with true it
    // is overwritten.
    EXPECT_FALSE(copyFile(dir.at("arv3"), dir.at("there"), false));
    EXPECT_EQ(contents(dir.at("there")), "old");
    EXPECT_TRUE(copyFile(dir.at("arv3"), dir.at("there"), true));
    EXPECT_EQ(contents(dir.at("there")), "program");
    // A read-only target is refused even with the default replace.
    EXPECT_FALSE(copyFile(dir.at("arv3"), dir.at("ro")));
    EXPECT_EQ(contents(dir.at("ro")), "kept");
    EXPECT_FALSE(copyFile(dir.at("missing"), dir.at("x")));
}

TEST(MakeFolder, NewInLowerCaseAndNeverTwice) {
    ScratchFolder dir;
    ASSERT_TRUE(makeFolder(dir.at("TEMP")));
    EXPECT_TRUE(folderExists(dir.at("temp")));
    // listFolder gives names as stored, so this shows the folder was created as "temp".
    auto listing = listFolder(dir.path());
    ASSERT_EQ(listing.value.size(), 1u);
    EXPECT_EQ(listing.value[0].name, "temp");
    // Another spelling of an existing folder counts as the same name.
    EXPECT_FALSE(makeFolder(dir.at("Temp")));
    // The parent "no" does not exist.
    EXPECT_FALSE(makeFolder(dir.at("no/such")));
}

TEST(MakeExecutable, AddsRunPermissionWhereReadIs) {
    ScratchFolder dir;
    dir.addFile("starter", "x", 0644);
    ASSERT_TRUE(makeExecutable(dir.at("STARTER")));
    // Owner, group and others can all read 0644, so each gains the run bit, giving 0755.
    EXPECT_EQ(modeOf(dir.at("starter")), 0755u);
    EXPECT_FALSE(makeExecutable(dir.at("missing")));
}

}  // namespace
}  // namespace os
