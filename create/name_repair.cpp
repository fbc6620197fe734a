#include "create/name_repair.h"

#include <cstdio>
#include <string>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/diacritics.h"
#include "create/core/scan_support.h"
#include "create/pair_check.h"
#include "create/refusal.h"
#include "create/step_check.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace create {
namespace {

namespace files = collection::files;

constexpr const char* kAlias = "MAINBASE";
constexpr const char* kCrLf = "\r\n";

table::Table& current() {
    table::Table* t = table::WorkAreas::instance().byAlias(kAlias);
    if (!t) kit::runtimeError(std::string(kAlias) + ": no table open");
    return *t;
}

struct Field {
    table::Table& table;
    int index;
    std::string value;
};

Field readField(const char* name) {
    table::Table& t = current();
    const int index = t.fieldIndex(name);
    if (index < 0) kit::runtimeError(kit::cp(t.path()) + ": no field " + name);
    Field f{t, index, {}};
    check(t.readRaw(index, f.value));
    return f;
}

std::string trimmed(table::Table& t, const char* field) {
    const auto v = t.getString(field);
    check(v.status());
    return std::string(trimBlanks(*v));
}

// The record's lines common to every box: its number, the field number, and
// country and number.
std::string recordLines(table::Table& t, const char* number) {
    return std::to_string(t.recNo()) + kCrLf + number + kCrLf + trimmed(t, "F19") + " " +
           trimmed(t, "F11");
}

bool stagingCheck(const char* field, const char* number) {
    const Field f = readField(field);
    for (const DiacriticRow* row : garbledRows(f.value, NameForm::Staging, true)) {
        std::string text = std::string(trimBlanks(f.value)) + kCrLf + row->staging + kCrLf +
                           recordLines(f.table, number);
        if (row->russianSpelling) {
            char share[32];
            std::snprintf(share, sizeof share, "%.2f", RUS_PERCENT(f.value));
            text += kCrLf + std::string("RUS - ") + share;
        }
        const int pressed = kit::showBox({.icon = "ALERT_ICO",
                                          .title = "",
                                          .text = text,
                                          .buttons = {kit::cp("Дальше"), kit::cp("Отмена")},
                                          .defaultButton = 0,
                                          .cancelButton = 1});
        if (pressed != 0) return false;
    }
    return true;
}

void collectionCheck(const char* field, const char* number) {
    const Field f = readField(field);
    for ([[maybe_unused]] const DiacriticRow* row :
         garbledRows(f.value, NameForm::Collection, false)) {
        // The stored UTF-8 bytes are shown as they are, as 1251 characters.
        kit::showBox(
            {.icon = "ALERT_ICO",
             .title = "",
             .text = std::string(trimBlanks(f.value)) + kCrLf + recordLines(f.table, number),
             .sound = false});
    }
}

void repair(const char* field, NameForm form) {
    Field f = readField(field);
    const std::size_t width = std::size_t(f.table.structure()[std::size_t(f.index)].width);
    const std::string repaired = repairedName(f.value, form, width);
    if (repaired != trimRight(f.value)) check(f.table.writeString(f.index, repaired));
}

std::string openFailure(std::string_view file, const table::Status& s) {
    const std::string name(file);
    switch (s.code()) {
        case table::StatusCode::NotFound:
            return kit::cp("Таблица ") + name + kit::cp(" не найдена. Ничего не изменено.");
        case table::StatusCode::SharingViolation:
            return kit::cp("Таблица ") + name +
                   kit::cp(" занята другой программой. Ничего не изменено.");
        default:
            return kit::cp("Таблица ") + name + kit::cp(" не открывается. Ничего не изменено.") +
                   kCrLf + kit::cp(s.message());
    }
}

// The document table is walked only as half of a whole pair; its twin is
// opened for the check alone.
bool pairChecked(std::string_view twin) {
    auto upper = table::Table::open(std::string(twin));
    if (!upper) {
        refuse(openFailure(twin, upper.status()));
        return false;
    }
    return pairReady(current(), **upper);
}

// Walks the table from record 1 (passing over deleted ones after it while they
// are hidden), running the routines for F71 and F72 of each record; a routine
// that returns false ends the walk. With a `twin`, the pair is checked first.
void walk(std::string_view file, std::string_view twin, bool isCheck, bool (*f71)(), bool (*f72)(),
          const char* done) {
    auto& areas = table::WorkAreas::instance();
    areas.closeAll();
    if (const table::Status s = areas.use(1, std::string(file), kAlias); !s) {
        refuse(openFailure(file, s));
        return;
    }
    if (!twin.empty() && !pairChecked(twin)) {
        areas.closeAll();
        return;
    }
    if (isCheck) kit::setBoxFont({"Arial", 20});
    table::Table& t = current();
    for (t.goTo(1); !t.eof(); check(t.skip(1)))
        if (!f71() || !f72()) break;
    areas.closeAll();
    if (isCheck) kit::resetBoxFont();
    kit::msgInfo(kit::cp(done));
}

template <void (*Routine)()>
bool always() {
    Routine();
    return true;
}

}  // namespace

bool MUD1_71() {
    return stagingCheck("F71", "71");
}
bool MUD1_72() {
    return stagingCheck("F72", "72");
}
void CORR1_71() {
    repair("F71", NameForm::Staging);
}
void CORR1_72() {
    repair("F72", NameForm::Staging);
}
void MUD2_71() {
    collectionCheck("F71", "71");
}
void MUD2_72() {
    collectionCheck("F72", "72");
}
void CORR2_71() {
    repair("F71", NameForm::Collection);
}
void CORR2_72() {
    repair("F72", NameForm::Collection);
}

void FOUND_MUD() {
    kit::Routine r("FOUND_MUD");
    walk(files::kStagingTable, {}, true, MUD1_71, MUD1_72, "Просмотр завершен.");
}

void CORR_MUD() {
    kit::Routine r("CORR_MUD");
    walk(files::kStagingTable, {}, false, always<CORR1_71>, always<CORR1_72>,
         "Исправление завершено.");
}

void FOUND2MUD() {
    kit::Routine r("FOUND2MUD");
    walk(files::kDocumentTable, files::kUpperCaseTable, true, always<MUD2_71>, always<MUD2_72>,
         "Просмотр завершен.");
}

void CORR2MUD() {
    kit::Routine r("CORR2MUD");
    walk(files::kDocumentTable, files::kUpperCaseTable, false, always<CORR2_71>, always<CORR2_72>,
         "Исправление завершено.");
}

namespace {
const bool boundA03 = bindButton("Button_a03", FOUND_MUD);
const bool boundA04 = bindButton("Button_a04", CORR_MUD);
const bool boundB10 = bindButton("Button_b10", FOUND2MUD);
const bool boundB11 = bindButton("Button_b11", CORR2MUD);
}  // namespace

}  // namespace create
