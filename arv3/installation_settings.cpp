#include "arv3/installation_settings.h"

#include <sstream>
#include <string_view>

#include "arv3/core/stored_setting.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

constexpr const char* kSettingsFile = "arv3.ini";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string withSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

InstallationSettings readInstallationSettings(const std::string& programFolder) {
    InstallationSettings s;
    const auto file = os::readFile(os::resolveName(programFolder, kSettingsFile));
    if (!file) return s;
    std::string* const plain[] = {&s.ftpport, &s.upgradesigner, &s.devmail, &s.siteurl,
                                  &s.upgradeurl};
    const char* const plainKeys[] = {"ftpport", "upgradesigner", "devmail", "siteurl",
                                     "upgradeurl"};
    std::string* const stored[] = {&s.ftphost, &s.ftpuser, &s.ftppassword};
    const char* const storedKeys[] = {"ftphost", "ftpuser", "ftppassword"};

    std::istringstream in(file.value);
    for (std::string raw; std::getline(in, raw);) {
        const std::string_view line = trimmed(raw);
        const auto eq = line.find('=');
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        for (std::size_t i = 0; i < std::size(plainKeys); ++i)
            if (key == plainKeys[i]) *plain[i] = text::utf8ToCp1251(value);
        for (std::size_t i = 0; i < std::size(storedKeys); ++i)
            if (key == storedKeys[i]) *stored[i] = decodeStoredSetting(value).value_or("");
        if (key == "upgraderoot")
            s.upgraderoot = value.empty() || value.front() == '/' || programFolder.empty()
                                ? std::string(value)
                                : withSeparator(programFolder) + std::string(value);
    }
    return s;
}

}  // namespace arv3
