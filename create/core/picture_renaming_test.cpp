/*
 * Runs the renames on a fresh temporary folder per test, named by process id and test name, and
 * compares the folder's sorted contents afterwards. It also checks plain names and extensions.
 */
#include "create/core/picture_renaming.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "create/core/picture_names.h"

namespace create {
namespace {

namespace fs = std::filesystem;

class Folder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("picren." + std::to_string(::getpid()) + "." +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Each file holds its own name as contents; only the name matters to these tests.
    void file(const std::string& name) const { std::ofstream(dir / name) << name; }
    os::FolderIndex index() const {
        auto i = os::FolderIndex::read(dir.string());
        EXPECT_TRUE(i) << i.status.message();
        return std::move(i.value);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path dir;
};

TEST_F(Folder, LinesUpToTheFirstEmptyOneAndWholeNames) {
    file("draw1");
    file("draw2");
    file("draw12");
    os::FolderIndex folder = index();
    long lines = 0;
    // draw1 has no line of its own; draw12's line comes first and its rename
    // fails (the target is taken by draw2's), so it reaches the second pass.
    const auto done = renameFromExportList(
        "A\\draw2\r\nA\\draw12\r\nB\\draw9\r\n   \r\n\r\nC\\draw1\r\n", folder, [&] { ++lines; });
    // The callback runs for the three named lines, the line of blanks, and the empty line, and not
    // for the C line beyond the empty one.
    EXPECT_EQ(lines, 5);         // four lines and the empty one
    EXPECT_EQ(done.skipped, 1);  // the line of blanks has no file part
    EXPECT_TRUE(done.duplicates);
    // draw9 does not exist, so its rename leaves nothing behind. draw1 stays because its line lies
    // past the first empty line.
    EXPECT_EQ(names(), (std::vector<std::string>{"!doublea.gif", "a.gif", "draw1"}));
}

TEST_F(Folder, ALastLineWithoutLineEndIsNotTaken) {
    file("draw1");
    os::FolderIndex folder = index();
    long lines = 0;
    const auto done = renameFromExportList("RU 1\\draw1", folder, [&] { ++lines; });
    // The single call is for the empty line that results when no CR LF is found.
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(done.duplicates);
    EXPECT_EQ(names(), (std::vector<std::string>{"draw1"}));
}

TEST(PictureNames, PlainNamesAndExtensions) {
    // Each of these is empty, a dot name, or holds a slash or backslash, as a document part joined
    // to ".gif" might.
    for (const char* bad : {"", ".", "..", "a/b", "..\\x", "RU 7\\../base.set"})
        EXPECT_FALSE(isPlainName(bad)) << bad;
    EXPECT_FALSE(isPlainName(std::string("a\0b", 3)));
    for (const char* good : {"draw1", ".gif", "RU 000002001001.gif", "!doubleRU 1.gif"})
        EXPECT_TRUE(isPlainName(good)) << good;
    // Only the part from the last dot counts, and its case is kept.
    EXPECT_EQ(FUNCEXTFILE("EP1A1-x.tar.PNG"), ".PNG");
    // Without a dot the whole name comes back, not an empty string.
    EXPECT_EQ(FUNCEXTFILE("draw1"), "draw1");
}

}  // namespace
}  // namespace create
