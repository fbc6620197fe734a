/*
 * Tests FolderIndex against files made in a ScratchFolder. It covers the look-up regardless of
 * case, renames that are refused or that reach both the disk and the index, and select's filters
 * and order.
 */
#include "platform/os/folder_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/os/scratch_folder.h"

namespace os {
namespace {

using testing::ScratchFolder;

std::vector<std::string> names(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name);
    return out;
}

TEST(FolderIndex, FindsAsResolveNameDoes) {
    ScratchFolder dir;
    dir.addFile("Draw1");
    dir.addFile("DRAW1");
    dir.addFile("RU 000000000001.GIF");
    dir.addFolder("Temp");
    auto index = FolderIndex::read(dir.path());
    ASSERT_TRUE(index) << index.status.message();
    ASSERT_TRUE(index.value.find("draw1"));
    // 'R' is below 'r' in byte order, so "DRAW1" is the group's first entry.
    EXPECT_EQ(index.value.find("draw1")->name, "DRAW1");  // the first in byte order
    EXPECT_EQ(index.value.find("Draw1")->name, "Draw1");  // the exact spelling
    EXPECT_EQ(index.value.find("ru 000000000001.gif")->name, "RU 000000000001.GIF");
    EXPECT_TRUE(index.value.find("TEMP")->isFolder);
    EXPECT_EQ(index.value.find("draw2"), nullptr);
}

TEST(FolderIndex, RenamesNeverReplaceAndAreFollowed) {
    ScratchFolder dir;
    dir.addFile("draw1", "1");
    dir.addFile("draw2", "2");
    dir.addFile("RU 1.GIF", "old");
    auto index = FolderIndex::read(dir.path());
    ASSERT_TRUE(index);
    FolderIndex& folder = index.value;
    // "RU 1.GIF" exists, so this target name is taken.
    EXPECT_FALSE(folder.rename("draw1", "ru 1.gif"));  // taken in another case
    EXPECT_FALSE(folder.rename("draw9", "x"));
    ASSERT_TRUE(folder.rename("draw1", "RU 2.GIF"));
    EXPECT_EQ(folder.find("draw1"), nullptr);
    ASSERT_TRUE(folder.find("RU 2.GIF"));
    EXPECT_EQ(folder.find("RU 2.GIF")->name, "ru 2.gif");  // new names in lower case
    // access does not resolve case, so this shows the name on disk is in lower case.
    EXPECT_EQ(::access(dir.at("ru 2.gif").c_str(), F_OK), 0);
    EXPECT_TRUE(folder.rename("draw2", "DRAW2"));  // only the case differs: unchanged
    // On disk draw2 is still spelt as before.
    EXPECT_EQ(::access(dir.at("draw2").c_str(), F_OK), 0);
    // The mask matches regardless of case, and the renamed file appears under its new name.
    EXPECT_EQ(names(folder.select({.mask = "*.gif", .kind = EntryKind::Files})),
              (std::vector<std::string>{"RU 1.GIF", "ru 2.gif"}));
}

TEST(FolderIndex, SelectsInListingOrder) {
    ScratchFolder dir;
    for (const char* n : {"a_b.png", "ab.png", "draw10", "draw2.gif", "DRAW2", ".hidden.png"})
        dir.addFile(n);
    dir.addFolder("dir.png");
    auto index = FolderIndex::read(dir.path());
    ASSERT_TRUE(index);
    // The hidden file and the folder dir.png are left out, and "AB.PNG" sorts before "A_B.PNG".
    EXPECT_EQ(names(index.value.select({.mask = "*.png", .kind = EntryKind::Files})),
              (std::vector<std::string>{"ab.png", "a_b.png"}));
    // A mask ending in "." takes only names without an extension; "DRAW10" sorts before "DRAW2"
    // because '1' < '2'.
    EXPECT_EQ(names(index.value.select({.mask = "draw*.", .kind = EntryKind::Files})),
              (std::vector<std::string>{"draw10", "DRAW2"}));
}

}  // namespace
}  // namespace os
