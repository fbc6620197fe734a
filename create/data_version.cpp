#include "create/data_version.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/collection_marks.h"
#include "create/state.h"
#include "platform/kit/kit.h"
#include "platform/os/files.h"
#include "platform/os/folder_listing.h"
#include "platform/os/folder_values.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace create {

namespace {

constexpr int kSettingsArea = 1;
constexpr int kHeaderArea = 10;
constexpr const char* kWin = "Win_sel";

template <class T>
T orStop(table::Result<T> r) {
    if (!r) kit::runtimeError(kit::cp(r.status().message()));
    return std::move(r.value());
}

void stopOnFailure(const table::Status& s) {
    if (!s) kit::runtimeError(kit::cp(s.message()));
}

table::Table& openIn(int area, const std::string& path, const char* alias) {
    auto& areas = table::WorkAreas::instance();
    areas.select(area);
    stopOnFailure(areas.use(area, path, alias));
    return *areas.at(area);
}

void handleHeader(const VersionTables& h, const std::string& path, const std::string& code) {
    table::Table& t = openIn(kHeaderArea, path, "TMP2BASE");
    if (h.header) h.header(t, code);
    table::WorkAreas::instance().close(kHeaderArea);
}

// Sub-folders that are not hidden, in descending name order.
std::vector<std::string> subFolders(const std::string& folder) {
    std::vector<std::string> names;
    const auto listing = os::listFolder(folder, {.kind = os::EntryKind::Folders});
    if (!listing) return names;
    for (const os::FolderEntry& e : listing.value) {
        if (!e.name.empty() && e.name[0] != '.') names.push_back(e.name);
    }
    std::reverse(names.begin(), names.end());
    return names;
}

}  // namespace

void walkVersionTables(const VersionTables& h) {
    const auto current = os::currentFolder();
    if (!current) kit::runtimeError(kit::cp(current.status.message()));
    const std::string& here = current.value;
    const std::string settings(collection::files::kProgramSettings);
    const std::string header(collection::files::kCollectionHeader);

    // The builder's own open copies (the naming window keeps base.set open)
    // would make the exclusive opens below fail.
    table::WorkAreas::instance().closeAll();
    if (os::fileExists(settings)) {
        table::Table& t = openIn(kSettingsArea, settings, "TMP1BASE");
        if (h.settings) h.settings(t);
        table::WorkAreas::instance().closeAll();
    }
    if (os::fileExists(header)) handleHeader(h, header, kOwnFolderCode);

    for (const std::string& name : subFolders(here)) {
        const std::string folder = here == "/" ? "/" + name : here + "/" + name;
        if (!os::changeFolder(folder)) continue;
        const std::string path = folder + "/" + header;
        if (os::fileExists(path)) handleHeader(h, path, name);
        if (const os::Status back = os::changeFolder(here); !back)
            kit::runtimeError(kit::cp(back.message()));
    }
}

std::string formatVersion(double version) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5.2f", version);
    std::string s = buf;
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

void SEE_VRS() {
    kit::Routine r("SEE_VRS");
    if (kit::windowExists(kWin)) {
        kit::bringToFront(kWin);
        return;
    }
    std::string settingsText = kit::cp("config.set отсутствует");
    std::vector<kit::Text> lines;
    walkVersionTables(
        {.settings =
             [&](table::Table& t) { settingsText = formatVersion(orStop(t.getNumber("NV"))); },
         .header =
             [&](table::Table& t, const std::string& code) {
                 std::string line = orStop(t.getString("NAME"));
                 if (code != kOwnFolderCode) line += formatVersion(orStop(t.getNumber("NV")));
                 lines.push_back(std::move(line));
             }});
    if (lines.empty()) {
        kit::msgStop(kit::cp("Данных не обнаружено!"), kit::cp("Ошибка"));
        return;
    }
    constexpr int kWidth = 1000, kHeight = 400;
    kit::defineWindow({.name = kWin,
                       .kind = kit::WindowKind::Child,
                       .title = kit::cp("Выбор базы данных"),
                       .rect = {0, 0, kWidth, kHeight},
                       .font = {"Arial", 12}});
    kit::addLabel(kWin, {.name = "LABEL_E001",
                         .rect = {10, 15, 600, 0},
                         .value = settingsText,
                         .color = kit::kBlack});
    kit::addListBox(kWin, {.name = "List_sel",
                           .rect = {5, 70, kWidth - 50, kHeight - 100},
                           .items = std::move(lines)});
    kit::activateWindow(kWin);
}

void SET_VRS() {
    kit::Routine r("SET_VRS");
    const double version = state().NVER;
    // A table without a record has nothing to stamp.
    const auto stamp = [version](table::Table& t) {
        const table::Status s = t.setNumber("NV", version);
        if (!s && s.code() != table::StatusCode::NoRecord) kit::runtimeError(kit::cp(s.message()));
    };
    // A collection that a stopped step left half built is not stamped for
    // delivery; every other folder is, and the box names those left.
    std::string unstamped;
    int left = 0;
    walkVersionTables({.settings = stamp, .header = [&](table::Table& t, const std::string& code) {
                           const auto unfinished = unfinishedStep();
                           if (!unfinished) return stamp(t);
                           ++left;
                           // Folder names on disk are UTF-8.
                           unstamped += (code == kOwnFolderCode
                                             ? kit::cp("Папка программы")
                                             : kit::cp("Папка ") + text::utf8ToCp1251(code)) +
                                        ": " + *unfinished + "\r\n";
                       }});
    if (left > 0)
        kit::msgStop(
            unstamped + kit::cp(left == 1 ? "Работа с этой базой не закончена, ее версия не "
                                            "изменена."
                                          : "Работа с этими базами не закончена, их версия не "
                                            "изменена."),
            kit::cp("Ошибка"));
}

namespace {
const bool boundShow = bindButton("Button_b15", SEE_VRS);
const bool boundStamp = bindButton("Button_b16", SET_VRS);
}  // namespace

}  // namespace create
