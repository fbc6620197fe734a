/*
 * Writes the card of the current document record into a card folder: a picture unescaped from the
 * DRAW memo, and an HTML page filled from a template. writeCard runs three steps in order:
 * cardPictureExtension, writeCardPicture and writeCardPage. The single lower-cased extension names
 * both the picture file and the picture in the page. Failures come back as Status values, and the
 * page is still written when the picture fails. The erasing functions try every file and report
 * the first failure.
 */
#include "arv3/core/card.h"

#include <algorithm>

#include "arv3/core/card_files.h"
#include "arv3/core/search.h"
#include "collection/picture_memo.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/table/work_areas.h"

namespace arv3 {

namespace {

// An os failure becomes IoError, keeping the os message.
table::Status ioError(const os::Status& status) {
    return table::Status::error(table::StatusCode::IoError, status.message());
}

std::string inFolder(const std::string& folder, std::string_view name) {
    return os::resolveName(folder, std::string(name));
}

// Erases the file when it exists.
table::Status eraseIfPresent(const std::string& path) {
    // A file that is already absent counts as erased.
    if (!os::fileExists(path)) return table::Status::ok();
    const os::Status erased = os::eraseFile(path);
    return erased ? table::Status::ok() : ioError(erased);
}

}  // namespace

const table::Table* cardDocuments() {
    return table::WorkAreas::instance().at(kDocumentArea);
}

table::Result<CardRecord> readCardRecord(const table::Table& MAINBASE) {
    CardRecord record;
    // Reading stops at the first field that cannot be read, and that field's status is returned
    // instead of a partial record.
    for (const std::string_view name : cardFields()) {
        auto value = MAINBASE.getString(name);
        if (!value) return value.status();
        record.emplace(std::string(name), std::move(*value));
    }
    return record;
}

std::string cardFolder(const std::string& programFolder, const std::string& CTEMPFOLDER,
                       bool readOnlyMedium) {
    return readOnlyMedium ? CTEMPFOLDER : programFolder;
}

std::string cardPagePath(const std::string& cardFolder) {
    return inFolder(cardFolder, kCardPage);
}

table::Status eraseCardPictures(const std::string& cardFolder) {
    // Only the first failure is kept. The loop still goes on, so every picture extension is tried.
    table::Status first;
    for (const std::string_view extension : kCardPictureExtensions) {
        const table::Status erased =
            eraseIfPresent(inFolder(cardFolder, cardPictureName(extension)));
        if (first && !erased) first = erased;
    }
    return first;
}

table::Status eraseCardFiles(const std::string& cardFolder) {
    const table::Status pictures = eraseCardPictures(cardFolder);
    const table::Status page = eraseIfPresent(cardPagePath(cardFolder));
    // Both erasures run. A picture failure takes precedence over the page's result.
    return pictures ? page : pictures;
}

table::Result<std::string> cardPictureExtension(const table::Table& MAINBASE) {
    auto extension = MAINBASE.getTrimmed("TYPE_DRAW");
    if (!extension) return extension.status();
    // New files get lower-case names (os/file_names.h): the page must name
    // the picture as it is written, also where names differ by case.
    std::string lower = os::lowerAscii(*extension);
    // Only the picture kinds the shut-down erases are written.
    const bool picture =
        lower.empty() || std::find(kCardPictureExtensions.begin(), kCardPictureExtensions.end(),
                                   lower) != kCardPictureExtensions.end();
    if (!picture)
        return table::Status::error(table::StatusCode::InvalidArgument,
                                    MAINBASE.path() + ": record " +
                                        std::to_string(MAINBASE.recNo()) +
                                        ": TYPE_DRAW is not a picture extension");
    return lower;
}

table::Status writeCardPicture(const table::Table& MAINBASE, std::string_view CEXTPIC,
                               const std::string& cardFolder) {
    // Without an extension there is no picture to write, and no file is touched.
    if (CEXTPIC.empty()) return table::Status::ok();
    auto draw = MAINBASE.getMemo("DRAW");
    if (!draw) return draw.status();
    const os::Status written = os::writeFile(inFolder(cardFolder, cardPictureName(CEXTPIC)),
                                             collection::UNMASKBINDATA(*draw));
    return written ? table::Status::ok() : ioError(written);
}

namespace {

// GBK_REPORT, telling also whether the page was written.
table::Status writeCardPage(const std::string& PAR1_FILE, const table::Table& MAINBASE,
                            const SearchCriteria& criteria, std::string_view CEXTPIC,
                            const std::string& cardFolder, bool& written) {
    // written is cleared first, so it reads false after every early return.
    written = false;
    const std::string pagePath = cardPagePath(cardFolder);
    auto record = readCardRecord(MAINBASE);
    // The earlier page is erased so that no other document's card stays in the folder. The
    // record's error, not the erasure's result, is returned.
    if (!record) {
        eraseIfPresent(pagePath);
        return record.status();
    }

    const std::string templatePath = os::resolvePath(PAR1_FILE);
    table::Status templateStatus;
    // On failure the template text is cleared, so the page is built from an empty template. The
    // status becomes NotFound when the file is absent and IoError otherwise.
    auto templateText = os::readSmallFile(templatePath, kCardTemplateLimit);
    if (!templateText) {
        templateText.value.clear();
        templateStatus = table::Status::error(
            os::fileExists(templatePath) ? table::StatusCode::IoError : table::StatusCode::NotFound,
            templateText.status.message());
    }

    const std::string page =
        makeCardPage(std::move(templateText.value), *record, criteria, CEXTPIC);
    // A failure to erase the earlier page returns before any page is written.
    if (const table::Status erased = eraseIfPresent(pagePath); !erased) return erased;
    if (const os::Status st = os::writeFile(pagePath, page); !st) return ioError(st);
    written = true;
    // The page is on disk at this point, yet the result can still be the template's failure.
    return templateStatus;
}

}  // namespace

// The written flag is not passed on; callers that need it use writeCard.
table::Status GBK_REPORT(const std::string& PAR1_FILE, const table::Table& MAINBASE,
                         const SearchCriteria& criteria, std::string_view CEXTPIC,
                         const std::string& cardFolder) {
    bool written = false;
    return writeCardPage(PAR1_FILE, MAINBASE, criteria, CEXTPIC, cardFolder, written);
}

CardOutcome writeCard(const std::string& PAR1_FILE, const table::Table& MAINBASE,
                      const SearchCriteria& criteria, const std::string& cardFolder) {
    CardOutcome outcome;
    auto extension = cardPictureExtension(MAINBASE);
    // If the extension cannot be read, its error becomes the picture's status and CEXTPIC stays
    // empty, so the page names no picture.
    if (extension) {
        outcome.CEXTPIC = std::move(*extension);
        outcome.picture = writeCardPicture(MAINBASE, outcome.CEXTPIC, cardFolder);
    } else {
        outcome.picture = extension.status();
    }
    // The page is written whatever happened to the picture.
    outcome.page = writeCardPage(PAR1_FILE, MAINBASE, criteria, outcome.CEXTPIC, cardFolder,
                                 outcome.pageWritten);
    return outcome;
}

}  // namespace arv3
