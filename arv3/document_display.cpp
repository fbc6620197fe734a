#include "arv3/document_display.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "arv3/actions.h"
#include "arv3/collection_opening.h"
#include "arv3/core/card.h"
#include "arv3/core/card_files.h"
#include "arv3/core/search.h"
#include "arv3/core/trim.h"
#include "arv3/main_window.h"
#include "arv3/open_viewer_list.h"
#include "arv3/state.h"
#include "arv3/viewer_title.h"
#include "arv3/viewers.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace arv3 {
namespace {

constexpr int kRecordColumn = 4;

table::Table& tableOf(int area) {
    table::Table* t = table::WorkAreas::instance().at(area);
    if (t == nullptr) kit::runtimeError("Work area " + std::to_string(area) + " holds no table");
    return *t;
}

void check(const table::Status& st) {
    if (!st) kit::runtimeError(kit::cp(st.message()));
}

// The record number of the row's hidden cell; a run-time error when it names
// no record of the table.
std::uint32_t recordOfRow(int NPAR, const table::Table& MAINBASE) {
    const std::string text = trimBoth(kit::cell(kMainWindow, "Grid_1", NPAR, kRecordColumn));
    std::uint32_t record = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), record);
    if (err != std::errc() || end != text.data() + text.size() || record == 0 ||
        record > MAINBASE.recordCount())
        kit::runtimeError("Grid_1 row " + std::to_string(NPAR) + " names no record: " + text);
    return record;
}

// As the program's other alerts: its stop icon, no sound.
void stopAlert(const kit::Text& text) {
    kit::showBox({.icon = "STOP_ICO", .title = kit::cp("Ошибка"), .text = text, .sound = false});
}

// Both records are checked before either is marked, so that a table without
// the twin never leaves the pair half deleted.
void deleteDocument(std::uint32_t record) {
    table::Table& MAINBASE = tableOf(kDocumentArea);
    table::Table& RUSBASE = tableOf(kUpperCaseArea);
    if (MAINBASE.readOnly() || RUSBASE.readOnly()) {
        stopAlert(kit::cp("Запись не может быть удалена: база данных открыта только для чтения."));
        return;
    }
    if (!kit::msgYesNo(kit::cp("Удалить эту запись?"),
                       kit::cp("Не забудьте окончательно удалить и заново проиндексировать"),
                       "ALERT_ICO"))
        return;
    if (record > RUSBASE.recordCount())
        kit::runtimeError(kit::cp("Нет записи ") + std::to_string(record) + " " + RUSBASE.path());
    MAINBASE.goTo(record);
    RUSBASE.goTo(record);
    check(MAINBASE.setDeleted(true));
    check(RUSBASE.setDeleted(true));
    table::WorkAreas::instance().select(kDocumentArea);
}

void keepViewer(const std::string& argument) {
    check(listViewer(tableOf(kOpenCardsArea), argument));
    rememberKeptViewer(argument);
    table::WorkAreas::instance().select(kDocumentArea);
}

}  // namespace

std::optional<bool> BROWSER_2(int NPAR) {
    kit::Routine r("BROWSER_2");
    ProgramState& s = state();
    if (s.shown.NLENMAS == 0) return false;
    if (s.LBLOCK) return std::nullopt;

    // A grid being refilled may report no row.
    if (NPAR < 1 || NPAR > kit::rowCount(kMainWindow, "Grid_1")) return false;
    table::Table& MAINBASE = tableOf(kDocumentArea);
    const std::uint32_t record = recordOfRow(NPAR, MAINBASE);
    // The viewer started last may not have read the files yet.
    awaitStartedViewer();
    const std::string folder = cardFolder(s.TEKDIR, s.CTEMPFOLDER, s.readOnlyMedium());
    (void)eraseCardPictures(folder);
    MAINBASE.goTo(record);

    if (s.LDELETER) {
        deleteDocument(record);
        return true;
    }

    // A picture that cannot be written is not reported: the page shows
    // without it. Without its page a viewer would show an empty or another
    // document's card, so none is started.
    const CardOutcome card =
        writeCard(s.TEKDIR + std::string(kCardTemplate), MAINBASE, s.criteria, folder);
    if (!card.pageWritten) {
        // The system's reason names the hidden part file and is in English:
        // the user is told the page and what to look at instead.
        stopAlert(kit::cp("Не удалось записать карточку документа:") + "\r\n" +
                  kit::cp(cardPagePath(folder)) + "\r\n" +
                  kit::cp("Проверьте, есть ли место на диске и можно ли писать в эту папку."));
        return true;
    }

    auto F19 = MAINBASE.getString("F19");
    auto F11 = MAINBASE.getString("F11");
    if (!F19) check(F19.status());
    if (!F11) check(F11.status());
    const std::string argument = viewerTitleArgument(*F19, *F11, s.LEDITOR, record);
    s.CDOCTMP = s.CDOC;
    s.CDOC = argument;

    (void)startViewer(s.TEKDIR, argument);
    if (s.L_WINCLOSE) {
        keepViewer(argument);
    } else if (s.LFBROWSER && s.CDOCTMP != s.CDOC) {
        CLOSEIT(s.CDOCTMP);
    }
    s.LFBROWSER = true;
    return true;
}

namespace {
const bool browserBound = bindRowAction("BROWSER_2", [](int row) { (void)BROWSER_2(row); });
}  // namespace

}  // namespace arv3
