#include "arv3/installation_settings.h"

#include <gtest/gtest.h>

#include "arv3/core/stored_setting.h"
#include "platform/os/scratch_folder.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

using text::utf8ToCp1251;

TEST(InstallationSettings, EveryKey) {
    os::testing::ScratchFolder folder;
    const std::string host = *encodeStoredSetting("ftp.example.org");
    const std::string user = *encodeStoredSetting("client");
    const std::string password = *encodeStoredSetting(utf8ToCp1251("Пароль 1"));
    folder.addFile("ARV3.INI", "# endpoint\r\nftphost=" + host + "\r\nftpuser = " + user +
                                   "\nftppassword=" + password +
                                   "\nftpport=2121\n\nupgradesigner=ООО «Издатель»\n"
                                   "upgraderoot=keys/root.pem\ndevmail=dev@example.org\n"
                                   "siteurl=https://example.org/\nupgradeurl=https://x/y\n"
                                   "unknown=1\nno equals sign\n");
    const InstallationSettings s = readInstallationSettings(folder.path() + "/");
    EXPECT_EQ(s.ftphost, "ftp.example.org");
    EXPECT_EQ(s.ftpuser, "client");
    EXPECT_EQ(s.ftppassword, utf8ToCp1251("Пароль 1"));
    EXPECT_EQ(s.ftpport, "2121");
    EXPECT_EQ(s.upgradesigner, utf8ToCp1251("ООО «Издатель»"));
    EXPECT_EQ(s.upgraderoot, folder.path() + "/keys/root.pem");
    EXPECT_EQ(s.devmail, "dev@example.org");
    EXPECT_EQ(s.siteurl, "https://example.org/");
    EXPECT_EQ(s.upgradeurl, "https://x/y");
}

TEST(InstallationSettings, MissingOrUnreadableValuesAreEmpty) {
    os::testing::ScratchFolder folder;
    EXPECT_EQ(readInstallationSettings(folder.path()).ftphost, "");
    // A password written in clear text is not taken.
    folder.addFile("arv3.ini", "ftppassword=secret\nftphost=b64:%%\nupgraderoot=/etc/root.pem\n");
    const InstallationSettings s = readInstallationSettings(folder.path());
    EXPECT_EQ(s.ftppassword, "");
    EXPECT_EQ(s.ftphost, "");
    EXPECT_EQ(s.devmail, "");
    EXPECT_EQ(s.upgraderoot, "/etc/root.pem");
}

}  // namespace
}  // namespace arv3
