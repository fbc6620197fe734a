#include "arv3/installation_settings.h"

#include <fstream>

#include "platform/text/codepage.h"

namespace arv3 {

// Texts are code page 1251 inside the program.
InstallationSettings readInstallationSettings(const std::string& programFolder) {
    InstallationSettings s;
    std::ifstream in(programFolder + "/arv3.ini", std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = text::utf8ToCp1251(line.substr(eq + 1));
        if (key == "siteurl") s.siteurl = value;
        if (key == "upgradeurl") s.upgradeurl = value;
        if (key == "devmail") s.devmail = value;
    }
    return s;
}

}  // namespace arv3
