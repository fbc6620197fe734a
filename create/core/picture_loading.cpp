/*
 * Builds a record's four possible picture names and, from the current record to the end, loads the
 * first one the folder listing holds into the DRAW memo. Field positions are looked up once by
 * name before the walk.
 */
#include "create/core/picture_loading.h"

#include <string_view>

#include "collection/picture_memo.h"
#include "create/core/picture_names.h"
#include "create/core/scan_support.h"
#include "create/core/text_routines.h"
#include "platform/os/files.h"

namespace create {

namespace {

// Kept in step with the order of pictureCandidates, so kTypes[i] is the type of candidate i.
constexpr const char* kTypes[] = {"tif", "gif", "jpg", "png"};

}  // namespace

std::vector<std::string> pictureCandidates(const std::string& f19, const std::string& f11) {
    const std::string number(trimBlanks(f11));
    // TOP_ZERO pads on the left, so "2001001" becomes "000002001001", and the test shows a
    // 13-digit number kept whole.
    const std::string key = f19 + " " + TOP_ZERO(number, 12);
    return {key + ".tif", key + ".gif", key + ".jpg", f19 + number + ".png"};
}

table::Result<PictureLoading> loadPictures(table::Table& documents, const os::FolderIndex& folder,
                                           const std::function<void()>& afterRecord) {
    const int f19Field = documents.fieldIndex("F19");
    const int f11Field = documents.fieldIndex("F11");
    const int drawField = documents.fieldIndex("DRAW");
    const int typeField = documents.fieldIndex("TYPE_DRAW");
    if (f19Field < 0 || f11Field < 0 || drawField < 0 || typeField < 0)
        return table::Status::error(table::StatusCode::InvalidArgument,
                                    documents.path() + ": no F19, F11, DRAW or TYPE_DRAW field");
    PictureLoading out;
    std::string f19, f11;
    while (!documents.eof()) {
        if (table::Status s = documents.readRaw(f19Field, f19); !s) return s;
        if (table::Status s = documents.readRaw(f11Field, f11); !s) return s;
        const std::vector<std::string> names = pictureCandidates(f19, f11);
        // The .tif, .gif and .jpg names differ from the first only by extension, so checking the
        // first name and the .png name covers all four.
        const bool plain = isPlainName(names[0]) && isPlainName(names[3]);
        for (std::size_t i = 0; plain && i < names.size(); ++i) {
            const os::FolderEntry* entry = folder.find(names[i]);
            // If the name is missing, or names a folder, the next candidate is tried.
            if (!entry || entry->isFolder) continue;
            const auto bytes = os::readFileNotLink(folder.pathOf(entry->name));
            if (!bytes || !collection::pictureSurvivesEscaping(bytes.value)) {
                ++out.skipped;
            } else {
                if (table::Status s =
                        documents.writeMemo(drawField, collection::MASKBINDATA(bytes.value));
                    !s)
                    return s;
                if (table::Status s = documents.writeString(typeField, kTypes[i]); !s) return s;
                ++out.added;
            }
            // Whether the found file was loaded or refused, no later candidate is tried for this
            // record.
            break;
        }
        if (!plain) ++out.skipped;
        // The move comes before afterRecord, so the callback sees the next record as current.
        if (table::Status s = documents.skip(1); !s) return s;
        if (afterRecord) afterRecord();
    }
    return out;
}

}  // namespace create
