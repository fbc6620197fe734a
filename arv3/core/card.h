// The document card written into the card folder: the picture file from the
// DRAW memo and the card page "index.html" filled from the card template,
// for the current record of the document table (work area 1, MAINBASE).
// GUI-free; failures come back as values and nothing is shown.
#pragma once

#include <string>
#include <string_view>

#include "arv3/core/card_page.h"
#include "arv3/core/search_criteria.h"
#include "platform/table/status.h"
#include "platform/table/table.h"

namespace arv3 {

// The document table as the collection opening leaves it: the table of work
// area 1; nullptr when that area is empty.
const table::Table* cardDocuments();

// The fields of cardFields() of the current record, as stored (blanks at end
// of file). InvalidArgument when the table lacks one of them.
table::Result<CardRecord> readCardRecord(const table::Table& MAINBASE);

// The card folder: the program folder on a writable disk, the temporary
// folder CTEMPFOLDER on a read-only medium.
std::string cardFolder(const std::string& programFolder, const std::string& CTEMPFOLDER,
                       bool readOnlyMedium);
// The card page "index.html" of the card folder.
std::string cardPagePath(const std::string& cardFolder);

// Erases "draw_1.gif", ".tif", ".jpg" and ".png" of the card folder, each
// when it exists (names compared without regard to case). Tries every one;
// returns the first failure (IoError).
table::Status eraseCardPictures(const std::string& cardFolder);

// eraseCardPictures and then "index.html": the card files that the end of a
// run erases. Returns the first failure.
table::Status eraseCardFiles(const std::string& cardFolder);

// CEXTPIC of the current record: its TYPE_DRAW without trailing blanks and in
// lower case (the case new files are written in, so that the page names the
// picture file as it is on disk), empty when the document has no picture. InvalidArgument when the
// stored text is none of kCardPictureExtensions (a damaged record): a separator would put the
// picture outside the card folder, and another kind would outlive the shut-down's erasing.
table::Result<std::string> cardPictureExtension(const table::Table& MAINBASE);

// Writes the DRAW memo of the current record, unescaped (UNMASKBINDATA), byte
// for byte to "draw_1." + CEXTPIC in the card folder, replacing a file of that
// name; an empty memo gives an empty file. Does nothing when CEXTPIC is empty.
// Fails with the table's error when the memo cannot be read (no file is
// written) and with IoError when the file cannot be written.
table::Status writeCardPicture(const table::Table& MAINBASE, std::string_view CEXTPIC,
                               const std::string& cardFolder);

// Makes the card page of the current record from the template file PAR1_FILE
// (makeCardPage) and writes it byte for byte as "index.html" in the card
// folder, erasing the earlier page first. A missing or unreadable template
// (also one that is no regular file or larger than kCardTemplateLimit)
// gives an empty page, which is written all the same; the result is then
// NotFound or IoError naming the template. When the record cannot be read the
// earlier page is erased and no page written, so that no other document's
// card stays; the table's error is returned. IoError when the page cannot be
// erased or written.
table::Status GBK_REPORT(const std::string& PAR1_FILE, const table::Table& MAINBASE,
                         const SearchCriteria& criteria, std::string_view CEXTPIC,
                         const std::string& cardFolder);

struct CardOutcome {
    std::string CEXTPIC;       // the picture's extension; empty without picture
    table::Status picture;     // Ok also when there is no picture
    table::Status page;        // may fail for the template while the page is written
    bool pageWritten = false;  // "index.html" of this record is in the card folder
    bool ok() const { return picture.isOk() && page.isOk(); }
};

// One card of the current record: the picture (cardPictureExtension,
// writeCardPicture), then the page (GBK_REPORT), which is written also when
// the picture fails.
CardOutcome writeCard(const std::string& PAR1_FILE, const table::Table& MAINBASE,
                      const SearchCriteria& criteria, const std::string& cardFolder);

}  // namespace arv3
