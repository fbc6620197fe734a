#include "arv3/collection_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "arv3/collection_opening.h"
#include "collection/files.h"
#include "platform/os/files.h"
#include "platform/os/folder_listing.h"
#include "platform/table/work_areas.h"

namespace arv3 {
namespace {

constexpr int kListArea = 10;
constexpr const char* kListAlias = "TMP2BASE";

// NAME of the header in `folder` when it is of version NVER. Only read, so
// read-only: a collection folder that cannot be written is offered as well.
std::optional<std::string> nameOfCollection(const std::string& folder, double NVER) {
    const std::string path = folder + std::string(collection::files::kCollectionHeader);
    if (!os::fileExists(path)) return std::nullopt;
    auto& areas = table::WorkAreas::instance();
    const table::OpenOptions options{table::Share::Exclusive, table::Access::ReadOnly};
    std::optional<std::string> name;
    if (areas.use(kListArea, path, kListAlias, options)) {
        table::Table& header = *areas.at(kListArea);
        header.goTo(1);
        auto nv = header.getNumber("NV");
        // The data version rule compares to two decimals.
        if (nv && std::lround(*nv * 100) == std::lround(NVER * 100)) {
            if (auto n = header.getString("NAME")) name = *n;
        }
    }
    areas.close(kListArea);
    return name;
}

}  // namespace

std::vector<CollectionRow> listCollections(const std::string& TEKDIR, double NVER) {
    std::vector<CollectionRow> rows;
    if (auto name = nameOfCollection(TEKDIR, NVER))
        rows.push_back({*name, std::string(kProgramFolderKey)});
    auto folders = os::listFolder(TEKDIR, {.kind = os::EntryKind::Folders});
    if (!folders) return rows;
    std::vector<os::FolderEntry> entries = folders.value;
    std::reverse(entries.begin(), entries.end());
    for (const os::FolderEntry& e : entries) {
        if (auto name = nameOfCollection(TEKDIR + e.name + "/", NVER))
            rows.push_back({*name, e.name});
    }
    return rows;
}

int rowOfKey(const std::vector<CollectionRow>& rows, const std::string& key) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].key == key) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace arv3
