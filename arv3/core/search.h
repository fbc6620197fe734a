// TO_SEARCH, the multi-field search of the open collection: the lead field's
// index supplies candidates, every other filled field filters them, and the
// result replaces the shown rows. GUI-free: the window layer passes the state
// in and shows what comes back (label, combo boxes, boxes) through the kit.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "arv3/core/search_cache.h"
#include "arv3/core/search_criteria.h"
#include "arv3/core/search_fields.h"
#include "arv3/core/search_result_set.h"
#include "platform/table/table.h"

namespace arv3 {

// Work areas and aliases of the tables a search reads, as the collection
// opening leaves them.
inline constexpr int kDocumentArea = 1;
inline constexpr int kUpperCaseArea = 2;
inline constexpr int kSettingsArea = 3;
inline constexpr std::string_view kDocumentAlias = "MAINBASE";
inline constexpr std::string_view kUpperCaseAlias = "RUSBASE";
inline constexpr std::string_view kSettingsAlias = "MYCONFIG";

struct SearchTables {
    table::Table* documents = nullptr;  // base.db1
    table::Table* upperCase = nullptr;  // base.db2, record-parallel to base.db1
    table::Table* settings = nullptr;   // config.set, standing on its one record
    // The tables of areas 1, 2 and 3 of the process's work areas.
    static SearchTables fromWorkAreas();
};

// The rest of the program-wide state a search reads.
struct SearchContext {
    bool LBLOCK = false;          // collection chooser open: the search does nothing
    bool readOnlyMedium = false;  // cap from NSTRMAS instead of the stored STR_MAS
    int NSTRMAS = 0;              // the run's cap on a read-only medium
    std::string BASEDIR;          // collection folder with its trailing separator
    SearchTables tables;
    // What the searches of the program keep of these tables; null: a search
    // keeps nothing beyond itself.
    SearchCache* cache = nullptr;
    // Shows a text in LABEL_ALLDOC at once (the search processes no window
    // messages until it ends); may be empty.
    std::function<void(const std::string&)> showLabel;
};

// A message box to show, as data (code page 1251 texts).
struct SearchBox {
    std::string icon;
    std::string title;
    std::string text;
    bool sound = false;
};

// A combo box whose list grew: it refreshes its items and shows `text`.
struct ComboRefresh {
    std::string_view combo;  // "cmb_2", "cmb_4", ...
    std::string text;
    bool operator==(const ComboRefresh&) const = default;
};

struct SearchOutcome {
    bool ran = false;                  // false: LBLOCK was set and nothing changed
    std::string LABEL_ALLDOC;          // the label's text after the search
    std::vector<ComboRefresh> combos;  // in the order the lists grew
    std::vector<SearchBox> boxes;      // in the order to show them
};

// Texts of the search (code page 1251).
std::string searchingLabel();       // "Идет поиск..."
std::string nothingFoundLabel();    // "Ничего не найдено."
std::string shownLabel(int count);  // "Показано документов: " and the count

// One phase of a search: the lead search or a filter.
struct SearchPhase {
    SearchField field;
    bool lead;
    bool capped;  // INDIVIDUAL
    bool operator==(const SearchPhase&) const = default;
};

// The phases a search runs for these criteria, in order: nothing when no
// field is filled; the lead alone and capped when no other field is filled;
// otherwise the uncapped lead (the number lead is always capped) and every
// filter of a field after the lead, each capped except the number filter and
// the IPC filter after the number lead. A filter of an empty field still runs
// (it offers its text to its history list).
std::vector<SearchPhase> planSearch(const SearchCriteria& criteria);

// Runs the search. While context.LBLOCK is set returns at once with ran false
// and changes nothing. Otherwise shows searchingLabel() through showLabel,
// takes the cap (STR_MAS of the settings table on a writable disk, NSTRMAS on
// a read-only medium; 0 or below is no limit), runs the phases, adds searched
// texts to `history` and replaces the shown result: rows, ATEXT and NLENMAS
// when something was found; else the grid emptied, NLENMAS 0, ATEXT kept, and
// the label nothingFoundLabel(). A lead index that does not fit the collection
// (missing, cut, built over another count: leadIndexBox) is not read: its stop
// box comes instead, and nothing is found. An index that another open holds
// yields no candidates without a message. A table that is not open or cannot be read
// ends the search with a stop box naming the error, and the result counts as
// nothing found.
SearchOutcome TO_SEARCH(const SearchCriteria& criteria, SearchHistory& history, ShownResult& shown,
                        const SearchContext& context);

// The grid row of a result entry: trimmed first IPC, F19 with F11, trimmed
// F13 and the record number. The full list of every document uses it too.
ResultRow resultRowOf(const ResultEntry& entry);

// Stores the row count: NLENMAS = NSIZE; reorders nothing. GLOBAL_BASE is
// true for the full list of every document, false after a search.
void SORTMATRIX(int NSIZE, bool GLOBAL_BASE, ShownResult& shown);

}  // namespace arv3
