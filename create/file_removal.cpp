#include "create/file_removal.h"

#include <initializer_list>
#include <string_view>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/collection_marks.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/os/folder_listing.h"

namespace create {

namespace files = collection::files;

namespace {

// Erases each file that exists; one that cannot be erased stays.
void eraseExisting(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        const std::string path(name);
        if (os::fileExists(path)) (void)os::eraseFile(path);
    }
}

const std::string& pictureTool() {
    static const std::string name = os::programFileName("picture.exe");
    return name;
}

void eraseStagingAndPictureTool() {
    eraseExisting({files::kStagingTable, files::kStagingMemo, "sp2.dbf", "sp2.fpt", pictureTool()});
}

}  // namespace

void DEL_OUTBASE() {
    kit::Routine r("DEL_OUTBASE");
    eraseExisting({files::kProgramSettings, files::kViewerGeometry, files::kOpenCardTitles});
}

void DEL_SET() {
    kit::Routine r("DEL_SET");
    eraseExisting(
        {files::kCatalogueF13, files::kCatalogueF19, files::kCatalogueF51, files::kCatalogueF511});
}

void DEL_HSX() {
    kit::Routine r("DEL_HSX");
    eraseExisting({files::kIndexF11, files::kIndexF13, files::kIndexF19, files::kIndexF51,
                   files::kIndexF511, files::kIndexF54, files::kIndexEN54, files::kIndexF57,
                   files::kIndexEN57, files::kIndexF71, files::kIndexF72});
}

void DEL_BASE() {
    kit::Routine r("DEL_BASE");
    eraseExisting({files::kCollectionHeader, files::kDocumentTable, files::kUpperCaseTable,
                   files::kDocumentMemo, files::kSubsetDocumentTable, files::kSubsetUpperCaseTable,
                   files::kSubsetDocumentMemo, files::kSubsetMark});
    (void)dropPairMarks();
    DEL_OUTBASE();
    DEL_SET();
    DEL_HSX();
    eraseStagingAndPictureTool();
}

void DALLFILES(const std::string& mask) {
    kit::Routine r("DALLFILES");
    const auto listing = os::listFolder("", {.mask = mask, .kind = os::EntryKind::Files});
    if (!listing) return;
    for (const os::FolderEntry& e : listing.value) (void)os::eraseFile(e.name);
}

void DEL_TEMP() {
    kit::Routine r("DEL_TEMP");
    eraseExisting({"exchange.idx"});
    eraseStagingAndPictureTool();
    DALLFILES("DRAW*.");
    DALLFILES("*.GIF");
    DALLFILES("*.PNG");
}

void DELBASE() {
    kit::Routine r("DELBASE");
    const bool yes = kit::msgYesNo(kit::cp("Удалить все файлы программы? "), "", "ALERT_ICO");
    if (yes) DEL_BASE();
}

namespace {
const bool boundTemp = bindButton("Button_a09", DEL_TEMP);
const bool boundDelete = bindButton("Button_b01", DELBASE);
}  // namespace

}  // namespace create
