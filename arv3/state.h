// Program-wide state of the search program: one set of named values that every
// routine of arv3 reads and writes. Texts are code page 1251 bytes; folder
// values carry the platform's separator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arv3/core/search_cache.h"
#include "arv3/core/search_criteria.h"
#include "collection/version.h"

namespace arv3 {

// The maker's name inside the title and the about and welcome windows (UTF-8).
inline constexpr const char* kMakerName = "Патентные базы данных";

struct ProgramState {
    std::string CTITLE;                      // main window title, key of the single-instance test
    double NVER = collection::kDataVersion;  // program and data version
    bool LBLOCK = false;                     // chooser open, collection tables closed

    std::string TEKDIR;        // program folder with a trailing separator
    std::string CFOLDERM;      // program folder without it
    std::uint64_t ISDISK = 0;  // free bytes; 0: read-only medium mode
    bool LEDITOR = false;      // EDIT mode
    bool LDELETER = false;     // DELETE mode

    std::string BASEDIR;  // open collection's folder with a trailing separator
    std::string KATADOL;  // collection key: "/-/" or a sub-folder name (UTF-8)

    std::string CDOC = " ";     // viewer title argument of the last card shown
    std::string CDOCTMP = " ";  // the one shown before it
    bool LFBROWSER = false;     // a card has been shown in this run

    int VFONTSIZE = 12;
    int VMTOP = 0;
    int VMLEFT = 0;
    int VMWIDTH = 1000;
    int VMHEIGHT = 600;
    bool L_WINCLOSE = false;  // earlier viewers stay open, listed in doc.set

    // The ten search strings, the six strict flags and SHOW0MPK.
    SearchCriteria criteria;
    // ANUMDOC, AZAYAV, AS_F72, AS_F54, AS_F57, AS_F54EN, AS_F57EN.
    SearchHistory history;
    ValueList ACOUNTRY{""};
    ValueList AS_MPK1{""};
    ValueList AS_MPKA{""};
    ValueList AS_F13{""};
    ValueList AS_MPK;  // initial items of the IPC field

    bool LLISLB = false;  // the start-up list is shown
    int NLASTREC = 0;     // rows of the start-up list
    int NRLASTREC = 0;    // records of the document table
    // Rows of the start-up list, until Win_1's grid takes them.
    std::vector<ResultRow> AGRID;
    // ATEXT and NLENMAS; the rows of a search in Grid_1 until Win_1's grid
    // takes them, the grid then holding the one copy of the shown rows.
    ShownResult shown;
    int NSTRMAS = 0;  // result cap of the run

    bool LUPGRADE = false;    // start the updater at exit
    std::string CLETTERTEXT;  // the feedback letter FTPCONNECT sends
    std::string CTITLEL;      // title of the feedback window
    std::string CTEMPFOLDER;  // temporary folder without a trailing separator
    std::string CTITLE1;      // title of the settings dialog being opened
    std::string CTITLEH;      // title of the help or About window being opened

    bool readOnlyMedium() const { return ISDISK == 0; }
};

// The one state of the process.
ProgramState& state();

// What the searches keep of the open collection's tables; cleared wherever the
// program closes them.
SearchCache& searchCache();

}  // namespace arv3
