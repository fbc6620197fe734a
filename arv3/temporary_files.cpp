#include "arv3/temporary_files.h"

#include "arv3/core/card.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/os/folder_listing.h"

namespace arv3 {

bool DALLFILES(const std::string& mask, const std::string& folder) {
    auto entries = os::listFolder(
        folder, {.mask = mask, .kind = os::EntryKind::Files, .includeHidden = false});
    if (!entries) return true;
    for (const os::FolderEntry& e : entries.value)
        (void)os::eraseFile(os::resolveName(folder, e.name));
    return true;
}

void eraseRunFiles(const std::string& cardFolder) {
    (void)eraseCardFiles(cardFolder);
    DALLFILES("*.L_1", cardFolder);
}

}  // namespace arv3
