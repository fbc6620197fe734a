/*
 * Lets the operator tick issues in a checkbox grid and cuts out of the document pair, into the
 * subset pair, the documents that carry a code of those issues. VYPUSK prepares the temp folder,
 * the issue list table and the code table, opens the list in area 9 and builds win_1. Each tick in
 * the grid is written at once to TO_W of the list record that gRowRecords maps the row to, so the
 * list file, not the grid, holds the selection. The button runs CREATEVYP1, which reads the ticked
 * issue numbers and gathers their codes one issue at a time through CREATEVYP2. It hands them to
 * CREATEVYP3, which checks the pair, sets the subset-cut mark, recreates and fills the subset
 * tables, commits them and only then clears the mark.
 */
#include "create/issue_selection.h"

#include <cstdint>
#include <string_view>

#include "collection/collection_tables.h"
#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/collection_marks.h"
#include "create/core/issue_subset.h"
#include "create/core/issue_tables.h"
#include "create/pair_check.h"
#include "create/refusal.h"
#include "create/state.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/table/create.h"
#include "platform/table/work_areas.h"

namespace create {
namespace {

namespace files = collection::files;

constexpr const char* kWin = "win_1";
constexpr const char* kGrid = "obrw";
// closeCollectionTables closes the collection and subset areas 1, 4, 5 and 6; the list and code
// tables keep their own areas 9 and 8, which it leaves alone.
constexpr int kListArea = 9;
constexpr const char* kListAlias = "VYP";
constexpr int kCodeArea = 8;
constexpr const char* kCodeAlias = "MPK";
constexpr int kDocumentArea = 1;
constexpr int kUpperArea = 4;
constexpr int kSubsetArea = 5;
constexpr int kSubsetUpperArea = 6;

// The grid lines were drawn in Windows system colour 28 (the inactive caption's
// gradient), which this platform has not: its Windows default, a light
// grey-blue.
constexpr kit::Color kGridLines{215, 228, 242};

// Record number of vyp.dbf shown in each grid row, from row 1.
std::vector<std::uint32_t> gRowRecords;

// Turns a failed table status into a runtime error carrying its message, so the routine stops at
// that step; it is used after each table call whose failure must not be passed over.
void check(const table::Status& s) {
    if (!s) kit::runtimeError(kit::cp(s.message()));
}

// "temp" of the program folder; built from TEKDIR so that the current folder
// is never changed.
std::string issueFolder() {
    return state().TEKDIR + std::string(files::kIssueFolder);
}

std::string issuePath(std::string_view file) {
    // The folder and file are joined with '/' and resolved, so the same file gives the same string
    // each time, which issueList relies on when it compares paths.
    return os::resolvePath(issueFolder() + "/" + std::string(file));
}

// Returns true when the folder is already there or was just made; otherwise it shows the refusal
// box with the OS message and returns false, and VYPUSK then stops before any table is created or
// opened.
bool makeIssueFolder() {
    const std::string folder = issueFolder();
    if (os::folderExists(folder)) return true;
    const os::Status made = os::makeFolder(folder);
    if (made) return true;
    refuse(kit::cp("Не удалось создать папку temp.\r\n" + made.message()));
    return false;
}

// The issue list in its area, opened again when a step has closed all tables
// while the window stayed open: every tick is in the file already.
table::Table& issueList() {
    auto& areas = table::WorkAreas::instance();
    const std::string path = issuePath(kIssueListFile);
    // The table under VYP is reused only when it is this very file; otherwise the list is opened
    // again in area 9, after a step has closed all tables or put another file under that alias.
    table::Table* t = areas.byAlias(kListAlias);
    if (t && t->path() == path) return *t;
    check(areas.use(kListArea, path, kListAlias));
    return *areas.at(kListArea);
}

// Grid callback with a 1-based row: a row outside the map, including row 0 of an empty grid, is
// ignored. Otherwise row 15, say, moves to the record in gRowRecords[14] and stores the tick in
// its TO_W at once.
void toggleIssue(int row, int, bool checked) {
    if (row < 1 || row > static_cast<int>(gRowRecords.size())) return;
    table::Table& list = issueList();
    list.goTo(gRowRecords[static_cast<std::size_t>(row - 1)]);
    check(list.setLogical("TO_W", checked));
}

// Walks the list from its top, giving one grid row per record, the trimmed INFO text and ".T." or
// ".F." from TO_W. It rebuilds gRowRecords in the same order, so grid row n stands for
// gRowRecords[n-1]. A failed read stops the routine; a failed skip ends the loop and check(s) then
// reports it. The table is left on its top record.
std::vector<std::vector<kit::Text>> issueRows(table::Table& list) {
    std::vector<std::vector<kit::Text>> rows;
    gRowRecords.clear();
    table::Status s = list.goTop();
    for (; s && !list.eof(); s = list.skip(1)) {
        auto label = list.getTrimmed("INFO");
        check(label.status());
        auto ticked = list.getLogical("TO_W");
        check(ticked.status());
        rows.push_back({*label, *ticked ? ".T." : ".F."});
        gRowRecords.push_back(list.recNo());
    }
    check(s);
    check(list.goTop());
    return rows;
}

void showSelectionWindow(table::Table& list) {
    auto rows = issueRows(list);
    // The grid starts selected on row 1, or on no row (0) when the list has no records.
    const int first = rows.empty() ? 0 : 1;
    kit::defineWindow({.name = kWin,
                       .kind = kit::WindowKind::Child,
                       .title = kit::cp("Выбор нужных выпусков"),
                       .rect = {0, 0, 700, 700},
                       .center = true,
                       .noMaximize = true,
                       .noSize = true,
                       .onInit = [] { kit::setFocus(kWin, kGrid); }});
    kit::addGrid(
        kWin, {.name = kGrid,
               .rect = {10, 10, 500, 650},
               .columns = {{.header = kit::cp("Выпуск"), .width = 140, .align = kit::Align::Right},
                           {.header = kit::cp("Выбор"),
                            .width = 300,
                            .align = kit::Align::Center,
                            .checkBox = true,
                            .footer = kit::cp("Выбор — Пробел или двойной клик мыши")}},
               .rows = std::move(rows),
               .selected = first,
               .onToggle = toggleIssue,
               .rowHeight = 30,
               .headerHeight = 30,
               .footerHeight = 30,
               .wheelOneRow = true,
               .gridColor = kGridLines});
    kit::addButton(kWin, {.name = "Btn_1",
                          .rect = {520, 10, 120, 28},
                          .caption = kit::cp("Создание базы"),
                          .action = CREATEVYP1});
    kit::activateWindow(kWin);
}

void closeCollectionTables() {
    auto& areas = table::WorkAreas::instance();
    // The list area is made current again after the others are closed.
    for (int area : {kDocumentArea, kUpperArea, kSubsetArea, kSubsetUpperArea}) areas.close(area);
    areas.select(kListArea);
}

}  // namespace

// Opens a freshly created code table in area 8 and appends the built-in codes. It closes every
// open table before the fill result is checked, so a failed fill still leaves no table open.
void AA_MPK() {
    kit::Routine r("AA_MPK");
    auto& areas = table::WorkAreas::instance();
    areas.select(kCodeArea);
    check(areas.use(kCodeArea, issuePath(kIssueCodeFile), kCodeAlias));
    const table::Status filled = fillIssueCodes(*areas.at(kCodeArea));
    areas.closeAll();
    check(filled);
}

void VYPUSK() {
    kit::Routine r("VYPUSK");
    // A second press only raises the open window; the ticks already given stay until the next
    // opening clears them.
    if (kit::windowExists(kWin)) {
        kit::bringToFront(kWin);
        return;
    }
    if (!makeIssueFolder()) return;
    const std::string list = issuePath(kIssueListFile);
    const std::string codes = issuePath(kIssueCodeFile);
    // Each table is created only when its file is missing, and the code table is filled only right
    // after it is created. A code table edited by hand is therefore used as it stands, and
    // deleting it brings the built-in rows back at the next opening.
    if (!os::fileExists(list)) check(table::createTable(list, issueEntryStructure()));
    if (!os::fileExists(codes)) {
        check(table::createTable(codes, issueCodeEntryStructure()));
        AA_MPK();
    }
    auto& areas = table::WorkAreas::instance();
    areas.select(kListArea);
    check(areas.use(kListArea, list, kListAlias));
    table::Table& t = *areas.at(kListArea);
    // A list with no records is filled with the issues; a filled one has its ticks cleared, so
    // each opening starts with nothing selected.
    check(t.recordCount() == 0 ? fillIssueList(t) : clearTicks(t));
    showSelectionWindow(t);
}

void CREATEVYP1() {
    kit::Routine r("CREATEVYP1");
    // The ticked issue numbers come from the list file, reopened if a step closed it. Their codes
    // are gathered issue by issue in that order into one vector, and a code given by two issues
    // stays in it twice.
    auto ids = tickedIssues(issueList());
    check(ids.status());
    std::vector<std::string> codes;
    for (std::int32_t id : *ids) CREATEVYP2(std::to_string(id), codes);
    // Nothing needs the code table any more; it is left free for editing.
    table::WorkAreas::instance().close(kCodeArea);
    // Runs even when nothing is ticked; with an empty code list the subset is recreated empty and
    // the box shows 0.
    CREATEVYP3(codes);
}

void CREATEVYP2(const std::string& issue, std::vector<std::string>& codes) {
    kit::Routine r("CREATEVYP2");
    auto& areas = table::WorkAreas::instance();
    // The code table is opened in area 8 on every call, so each issue still finds it after the
    // caller or another step closed it; the issue's codes are appended after those already in
    // codes.
    check(areas.use(kCodeArea, issuePath(kIssueCodeFile), kCodeAlias));
    check(appendIssueCodes(*areas.at(kCodeArea), issue, codes));
}

void CREATEVYP3(const std::vector<std::string>& codes) {
    kit::Routine r("CREATEVYP3");
    auto& areas = table::WorkAreas::instance();
    check(areas.use(kDocumentArea, std::string(files::kDocumentTable), "MAINBASE"));
    check(areas.use(kUpperArea, std::string(files::kUpperCaseTable), "RUSBASE"));
    table::Table& documents = *areas.at(kDocumentArea);
    table::Table& upper = *areas.at(kUpperArea);
    // Copies of a pair out of step would take blank or foreign twins.
    if (!pairReady(documents, upper)) {
        closeCollectionTables();
        return;
    }
    // The subset areas are closed before CRBASE1 and CRBASE2 recreate the subset tables, and are
    // opened on the new files right after.
    areas.close(kSubsetArea);
    areas.close(kSubsetUpperArea);
    // Until the cut is on disk its mark keeps the merges and the rename off
    // a subset pair that holds only part of it.
    check(startSubsetCut());
    check(collection::CRBASE1(collection::kSubsetKind));
    check(collection::CRBASE2(collection::kSubsetKind));
    check(areas.use(kSubsetArea, std::string(files::kSubsetDocumentTable), "NBASE"));
    check(areas.use(kSubsetUpperArea, std::string(files::kSubsetUpperCaseTable), "NBASE2"));
    const auto copies = copyIssueSubset(documents, upper, *areas.at(kSubsetArea),
                                        *areas.at(kSubsetUpperArea), codes);
    check(copies.status());
    // Both subset tables are committed before their areas close.
    check(areas.at(kSubsetArea)->commit());
    check(areas.at(kSubsetUpperArea)->commit());
    closeCollectionTables();
    // The mark is cleared only after both subset tables are committed and closed; any check
    // failing earlier leaves it standing beside the partial subset.
    check(finishSubsetCut());
    kit::msgInfo(kit::cp("Найдено ") + std::to_string(*copies));
}

namespace {
// Registers VYPUSK as the handler of Button_b13 during static initialisation; the flag itself is
// not read.
const bool bound = bindButton("Button_b13", VYPUSK);
}  // namespace

}  // namespace create
