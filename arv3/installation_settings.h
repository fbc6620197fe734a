// The installation's settings of the search program, kept out of the program.
#pragma once

#include <string>

namespace arv3 {

// The installation's settings: arv3.ini of the program folder (UTF-8, key=value a line).
// Missing file or key: empty. ftphost, ftpuser and ftppassword hold the plain values.
struct InstallationSettings {
    std::string ftphost, ftpuser, ftppassword, ftpport;
    std::string upgradesigner, upgraderoot, devmail, siteurl, upgradeurl;
};
InstallationSettings readInstallationSettings(const std::string& programFolder);

}  // namespace arv3
