#include "arv3/startup_values.h"

#include <cstdio>

#include "arv3/ftp_exchange.h"
#include "collection/files.h"
#include "platform/os/attributes.h"
#include "platform/os/file_names.h"
#include "platform/os/file_writing.h"
#include "platform/os/files.h"
#include "platform/os/folder_values.h"
#include "platform/text/codepage.h"

namespace arv3 {

namespace files = collection::files;

std::string programTitle(double version) {
    return "  " + text::utf8ToCp1251("АРВ-3") + std::string(30, ' ') +
           text::utf8ToCp1251(kMakerName) + std::string(10, ' ') + versionText(version);
}

std::string versionText(double version) {
    char number[32];
    std::snprintf(number, sizeof number, "%g", version);
    return text::utf8ToCp1251("Версия ") + number;
}

RunMode commandLineMode(const std::vector<std::string>& arguments) {
    RunMode mode;
    if (arguments.size() != 1) return mode;
    const std::string word = text::upper1251(arguments.front());
    mode.LEDITOR = word == "EDIT";
    mode.LDELETER = word == "DELETE";
    return mode;
}

os::Status takeProgramFolder(ProgramState& s) {
    auto folder = os::currentFolderValues();
    if (!folder) return folder.status;
    s.TEKDIR = folder.value.withSeparator;
    s.CFOLDERM = folder.value.withoutSeparator;
    return {};
}

std::string unwritableProgramEntry(const std::string& TEKDIR) {
    const std::string folder = TEKDIR.size() > 1 ? TEKDIR.substr(0, TEKDIR.size() - 1) : TEKDIR;
    if (os::isReadOnlyEntry(folder)) return folder;
    for (const std::string_view table :
         {files::kProgramSettings, files::kViewerGeometry, files::kOpenCardTitles}) {
        const std::string path = TEKDIR + std::string(table);
        if (os::isReadOnlyEntry(path)) return path;
    }
    return {};
}

std::string unwritableProgramText(const std::string& entry) {
    return text::utf8ToCp1251("Нет доступа на запись: " + entry +
                              ". Программа не может быть запущена.");
}

const std::vector<std::string>& leftoverUpdateFiles() {
    static const std::vector<std::string> names = {
        "upgrade.arv", "upgrade2.arv", "upgrade.exe", "upgrade2.exe", "arv3_upgrade.exe", "new.arv",
    };
    return names;
}

void eraseLeftoverUpdateFiles(const std::string& programFolder) {
    // The part files of the two downloads, left when a run was killed midway;
    // first, while the targets whose names they take still stand.
    for (const char* name : {kVersionFile, kUpdater})
        os::eraseLeftParts(programFolder + os::programFileName(name));
    for (const std::string& name : leftoverUpdateFiles()) {
        // The ".exe" names are program files: "arv3_upgrade" here.
        const std::string path = programFolder + os::programFileName(name);
        if (os::fileExists(path)) (void)os::eraseFile(path);
    }
}

}  // namespace arv3
