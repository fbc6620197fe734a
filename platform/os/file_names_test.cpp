#include "platform/os/file_names.h"

#include <gtest/gtest.h>

#include "platform/os/scratch_folder.h"

namespace os {
namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
};

TEST(MatchesMask, FollowsTheWindowsRules) {
    const MaskCase cases[] = {
        {"DRAW*.", "draw12", true},
        {"DRAW*.", "DRAW7", true},
        {"DRAW*.", "draw", true},
        {"DRAW*.", "draw12.gif", false},
        {"DRAW*.", "xdraw1", false},
        {"*.", "noextension", true},
        {"*.", "a.b", false},
        {"*.GIF", "a.gif", true},
        {"*.GIF", "US 000001234567.Gif", true},
        {"*.GIF", "a.gifs", false},
        {"*.GIF", "gif", false},
        {"*.PNG", "x.png.bak", false},
        {"*.*", "noextension", true},
        {"*.*", "a.b.c", true},
        {"*", "anything.at.all", true},
        {"draw*.*", "draw1", true},
        {"draw*.*", "DRAW1.TIF", true},
        {"draw*.*", "drab1", false},
        {"*.L_1", "20210316_4521_77.l_1", true},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"?.txt", ".txt", false},
        {"?.txt", "\xd1\x8f.txt", true},  // one two-byte character
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"base.db1", "BASE.DB1", true},
        {"base.db1", "base.db2", false},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(matchesMask(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
    }
}

TEST(LowerAscii, FoldsOnlyAsciiLetters) {
    EXPECT_EQ(lowerAscii("BASE.DB1"), "base.db1");
    EXPECT_EQ(lowerAscii("\xd0\x91\xd0\x90\xd0\x97\xd0\x90.TXT"),
              "\xd0\x91\xd0\x90\xd0\x97\xd0\x90.txt");
    EXPECT_TRUE(sameNameIgnoringCase("Base.DB1", "bASE.db1"));
    EXPECT_FALSE(sameNameIgnoringCase("base.db1", "base.db"));
}

TEST(ProgramFileName, DropsTheWindowsSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"arv3.exe", "arv3"},
        {"ARV3.EXE", "ARV3"},
        {"docview.exe", "docview"},
        {"arv3_upgrade.exe", "arv3_upgrade"},
        {"starter", "starter"},
        {".exe", ".exe"},
        {"doctemplate.htm", "doctemplate.htm"},
    };
    for (const auto& [called, expected] : cases) EXPECT_EQ(programFileName(called), expected);
}

TEST(ResolveName, FindsNamesWithoutRegardToCase) {
    testing::ScratchFolder dir;
    dir.addFile("Base.DB1");
    dir.addFile("DUP.TXT");
    dir.addFile("dup.txt");
    dir.addFolder("temp");
    dir.addFile("temp/VYP.DBF");

    const std::pair<const char*, const char*> cases[] = {
        {"BASE.DB1", "Base.DB1"},
        {"base.db1", "Base.DB1"},
        {"Base.DB1", "Base.DB1"},
        {"NEW.DBF", "new.dbf"},
        {"TEMP/vyp.dbf", "temp/VYP.DBF"},
        {"Temp/NEW.X", "temp/new.x"},
        {"NOFOLDER/File.TXT", "nofolder/file.txt"},
        {"dup.txt", "dup.txt"},  // exact spelling wins
        {"Dup.Txt", "DUP.TXT"},  // else the first in byte order
        {"./BASE.DB1", "./Base.DB1"},
        {"temp//Vyp.Dbf", "temp/VYP.DBF"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(resolveName(dir.path(), name), dir.at(expected)) << name;
        EXPECT_EQ(resolveName(dir.path() + "/", name), dir.at(expected)) << name;
    }
    EXPECT_EQ(resolveName("/unused", dir.at("BASE.DB1")), dir.at("Base.DB1"));
    EXPECT_EQ(resolvePath(dir.at("TEMP/VYP.dbf")), dir.at("temp/VYP.DBF"));
}

TEST(ResolveName, RelativeToTheCurrentFolder) {
    testing::ScratchFolder dir;
    testing::CurrentFolderGuard guard;
    dir.addFile("Config.Set");
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    EXPECT_EQ(resolvePath("CONFIG.SET"), "Config.Set");
    EXPECT_EQ(resolvePath("DOC.SET"), "doc.set");
    EXPECT_EQ(resolveName("", "config.set"), "Config.Set");
}

}  // namespace
}  // namespace os
