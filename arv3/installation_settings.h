// The installation's settings of the search program, kept in arv3.ini of the
// program folder (UTF-8, one "key=value" a line, "#" starts a comment line):
//
//   ftphost=b64:...      update endpoint's host name or address  \  stored form
//   ftpuser=b64:...      its user name                             > of the
//   ftppassword=b64:...  its password                             /  arv3-setting tool
//   ftpport=2121         its port; without it 21
//   upgradesigner=NAME   common name of the updater's signer certificate
//   upgraderoot=PATH     PEM file of the one root certificate trusted for the
//                        updater; a relative path is taken from the program folder
//   devmail=ADDRESS      the developers' e-mail address
//   siteurl=URL          the product's web site
//   upgradeurl=URL       the updater's download address
//
// The stored form (arv3/core/stored_setting.h) keeps the endpoint's login out
// of plain sight; it is not encryption. Make the lines with
//   printf '%s' 'VALUE' | arv3-setting ftppassword
#pragma once

#include <string>

namespace arv3 {

// The installation's settings: arv3.ini of the program folder (UTF-8, key=value a line).
// Missing file or key: empty. ftphost, ftpuser and ftppassword hold the plain values.
//
// Encodings: every member is a code page 1251 text, as the program's texts
// are, except upgraderoot, a native path (UTF-8) with a relative one taken
// from programFolder. A stored
// value that cannot be decoded reads as empty, as does a line without "=".
struct InstallationSettings {
    std::string ftphost, ftpuser, ftppassword, ftpport;
    std::string upgradesigner, upgraderoot, devmail, siteurl, upgradeurl;
};
InstallationSettings readInstallationSettings(const std::string& programFolder);

}  // namespace arv3
