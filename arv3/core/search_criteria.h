// The program-wide values a search reads and writes, named as the program
// names them, so that the search program's state can embed them. Texts are
// code page 1251 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace arv3 {

// What the search fields and their check boxes hold. A field is filled when
// its text is not empty. The window layer trims every text and upper-cases
// CCOUNTRY, CF13 and CS_MPK before a search.
struct SearchCriteria {
    std::string CF57;      // 57 abstract
    std::string CF54;      // 54 title
    std::string CF57EN;    // 57en English abstract
    std::string CF54EN;    // 54en English title
    std::string CF72;      // 72 authors
    std::string CZAYAV;    // 71 applicants
    std::string CCOUNTRY;  // 19 country
    std::string CF13;      // 13 kind code
    std::string CNUMDOC;   // 11 number
    std::string CS_MPK;    // 51 IPC

    // "Строгое соответствие" of the six text fields for this run.
    bool L_SC_F57 = false;
    bool L_SC_F54 = false;
    bool L_SC_F57EN = false;
    bool L_SC_F54EN = false;
    bool L_SC_F72 = false;
    bool L_SC_MPG = false;  // 71

    // IPC mode: true searches the first IPC class F51_1, false all classes F51.
    bool SHOW0MPK = true;
};

using ValueList = std::vector<std::string>;

// The search history lists of the combo boxes that a search adds typed texts
// to. Each starts with one empty entry.
struct SearchHistory {
    ValueList AS_F57{""};
    ValueList AS_F54{""};
    ValueList AS_F57EN{""};
    ValueList AS_F54EN{""};
    ValueList AS_F72{""};
    ValueList AZAYAV{""};
    ValueList ANUMDOC{""};
};

// One row of the result grid Grid_1.
struct ResultRow {
    std::string ipc;           // trimmed first IPC F51_1
    std::string number;        // F19, a blank and F11, as stored
    std::string kind;          // trimmed F13
    std::uint32_t record = 0;  // hidden fourth column
    bool operator==(const ResultRow&) const = default;
};

// The first three cells of a row, as the result-list export reads them.
using ExportRow = std::array<std::string, 3>;

// The shown result: outlasts the search until the next search, the full list
// or the next collection opening.
struct ShownResult {
    std::vector<ResultRow> Grid_1;
    std::vector<ExportRow> ATEXT;
    int NLENMAS = 0;  // rows shown; 0 when no list is shown
};

}  // namespace arv3
