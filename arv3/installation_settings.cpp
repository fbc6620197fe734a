/*
 * Reads arv3.ini from the program folder into InstallationSettings line by line. Plain values are
 * converted to code page 1251, the stored login values are decoded, and a relative upgraderoot is
 * resolved against the folder.
 */
#include "arv3/installation_settings.h"

#include <string_view>

#include "arv3/core/stored_setting.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/text/codepage.h"
#include "platform/text/setting_lines.h"

namespace arv3 {
namespace {

constexpr const char* kSettingsFile = "arv3.ini";

std::string withSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

InstallationSettings readInstallationSettings(const std::string& programFolder) {
    InstallationSettings s;
    const auto file = os::readFile(os::resolveName(programFolder, kSettingsFile));
    if (!file) return s;
    // Parallel tables: plainKeys[i] fills plain[i] and storedKeys[i] fills stored[i]. Unknown keys
    // are ignored, and a repeated key keeps its last value.
    std::string* const plain[] = {&s.ftpport, &s.upgradesigner, &s.devmail, &s.siteurl,
                                  &s.upgradeurl};
    const char* const plainKeys[] = {"ftpport", "upgradesigner", "devmail", "siteurl",
                                     "upgradeurl"};
    std::string* const stored[] = {&s.ftphost, &s.ftpuser, &s.ftppassword};
    const char* const storedKeys[] = {"ftphost", "ftpuser", "ftppassword"};

    for (const text::SettingLine& line : text::settingLines(file.value)) {
        if (!line.assigned) continue;
        const std::string_view key = line.key;
        const std::string_view value = line.value;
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
