// Opening the program settings and the chosen collection into their work
// areas, and the value lists of the search fields. GUI-free: the window layer
// (open_base.h) shows the messages and ends the program where it must.
//
// Work areas after a successful opening (area 1 selected):
//   1 BASEDIR base.db1 MAINBASE, 2 BASEDIR base.db2 RUSBASE, 3 config.set
//   MYCONFIG, 4 BASEDIR base.set BASECONFIG, 5 doc.set DOCSPISOK, 10 the last
//   catalogue read as temp_base.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "arv3/state.h"
#include "platform/table/status.h"

namespace arv3 {

inline constexpr int kHeaderArea = 4;
inline constexpr int kOpenCardsArea = 5;
inline constexpr int kCatalogueArea = 10;
inline constexpr std::string_view kViewerGeometryAlias = "BS";
inline constexpr std::string_view kHeaderAlias = "BASECONFIG";
inline constexpr std::string_view kOpenCardsAlias = "DOCSPISOK";
inline constexpr std::string_view kCatalogueAlias = "temp_base";

// The collection key that names the program folder itself.
inline constexpr std::string_view kProgramFolderKey = "/-/";

enum class OpenOutcome {
    Opened,             // collection open and ready
    FolderMissing,      // the collection folder does not exist: false, no message
    CollectionVersion,  // the collection header's NV differs from the settings'
    PairMismatch,       // base.db1 and base.db2 hold different numbers of records
    ViewerLeftOpen,     // browser.set could not be opened exclusively (first call)
    SettingsVersion,    // config.set's NV differs from the program's
    TableError,         // a table missing or unreadable: a run-time error
};

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Opened;
    std::string error;  // TableError only: the engine's message (UTF-8)
    // PairMismatch only: the record counts of base.db1 and base.db2.
    std::uint32_t documents = 0, upperCase = 0;
};

// Runs the opening over the state: TEKDIR, ISDISK and NVER are read; BASEDIR,
// KATADOL, the window values, L_WINCLOSE (writable disk only), NSTRMAS,
// LLISLB, the value lists, the ten search strings (emptied), NRLASTREC,
// NLASTREC, AGRID, ATEXT and NLENMAS are set as far as the opening got.
// `first` is true at the first call of the run: it adds the viewer probe and
// the copy of the viewer geometry into browser.set. Every table is opened
// exclusively, read-only on a read-only medium; the catalogues always, the
// document pair unless in the delete mode, and any collection table whose file
// is read-only. The fatal outcomes leave the
// tables as they are; the program ends on them. A collection whose base.db1
// and base.db2 differ in their record counts is not opened: PairMismatch, with
// both tables closed again.
OpenResult openCollection(ProgramState& s, bool first);

// DECLCOUNTRY: the value lists from the catalogues of BASEDIR, each missing
// catalogue leaving its list with the single empty entry. Fails when a
// catalogue exists but cannot be opened or read.
table::Status DECLCOUNTRY(ProgramState& s);

// CREATEMATRIX: AGRID and ATEXT from the first NLASTREC documents of area 1;
// NLENMAS becomes NLASTREC.
table::Status CREATEMATRIX(ProgramState& s);

// Texts of the opening's alerts (code page 1251) and their title "Ошибка".
std::string openErrorTitle();
std::string viewerLeftOpenText();
std::string settingsVersionText();
std::string collectionVersionText();
// The box of a collection whose two tables do not pair up, naming both counts.
std::string pairMismatchText(std::uint32_t documents, std::uint32_t upperCase);

}  // namespace arv3
