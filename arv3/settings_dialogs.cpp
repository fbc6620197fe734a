#include "arv3/settings_dialogs.h"

#include <string_view>

#include "arv3/actions.h"
#include "arv3/collection_opening.h"
#include "arv3/core/search.h"
#include "arv3/dialogs.h"
#include "arv3/state.h"
#include "platform/kit/bindings/table_field.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace arv3 {
namespace {

constexpr const char* SB = kCollectionSettingsWindow;
constexpr const char* SP = kProgramSettingsWindow;

// The bound fields live in the first (only) record of their table.
void saveBound(const char* window, const char* control, int area) {
    if (state().readOnlyMedium()) return;
    table::Table* t = table::WorkAreas::instance().at(area);
    // A read-only table keeps the change for this run, as a read-only medium.
    if (t == nullptr || t->readOnly()) return;
    t->goTo(1);
    kit::save(window, control);
}

void defineDialog(const char* window, int width, int height) {
    const ProgramState& s = state();
    kit::defineWindow({.name = window,
                       .kind = kit::WindowKind::Child,
                       .title = s.CTITLE1,
                       .rect = {s.VMLEFT, s.VMTOP, width, height},
                       .font = {"Arial", s.VFONTSIZE}});
    kit::addLabel(window,
                  {.name = "LABEL_E001",
                   .rect = {10, 12, 600, 0},
                   .value = kit::cp("Изменения вступят в силу после перезапуска программы."),
                   .bold = true,
                   .color = kit::kBlack});
    kit::addLabel(window,
                  {.name = "LABEL_E002", .rect = {1, 30, 900, 0}, .value = std::string(900, '_')});
}

void addNote(const char* window, const char* name, kit::Rect rect, const char* text) {
    kit::addLabel(
        window,
        {.name = name, .rect = rect, .value = kit::cp(text), .italic = true, .color = kit::kBlack});
}

void addFlag(const char* window, const char* name, int row, const char* caption,
             std::string_view alias, std::string_view field, kit::Action onChange) {
    kit::addCheckBox(window, {.name = name,
                              .rect = {10, row, 500, 0},
                              .caption = kit::cp(caption),
                              .field = kit::bindTableField(alias, field),
                              .onChange = std::move(onChange)});
}

// A menu action: the dialog titled `title`, opened once.
void openOnce(const char* window, const char* title, void (*open)()) {
    ProgramState& s = state();
    if (s.LBLOCK) return;
    s.CTITLE1 = kit::cp(title);
    if (ALTONLYONEINSTANCE1(window, s.CTITLE1)) open();
}

[[maybe_unused]] const bool boundBase = bindAction("PRETOSETBASE", PRETOSETBASE);
[[maybe_unused]] const bool boundProgram = bindAction("PRETOSETPROG", PRETOSETPROG);

}  // namespace

bool ALTONLYONEINSTANCE1(const std::string& window, const kit::Text& title) {
    return !raiseDialog(window, title);
}

void PRETOSETBASE() {
    kit::Routine r("PRETOSETBASE");
    openOnce(SB, "Настройки базы данных", TOSETBASE);
}

void PRETOSETPROG() {
    kit::Routine r("PRETOSETPROG");
    openOnce(SP, "Настройки программы", TOSETPROG);
}

void storeStartUpList() {
    if (state().NRLASTREC > kStartUpListLimit) return;
    saveBound(SB, "Check_2", kHeaderArea);
}

void storeProgramFlag(const char* control) {
    saveBound(SP, control, kSettingsArea);
}

void TOSETBASE() {
    kit::Routine r("TOSETBASE");
    const ProgramState& s = state();
    table::Table* header = table::WorkAreas::instance().at(kHeaderArea);
    if (s.NRLASTREC > kStartUpListLimit && header != nullptr && !header->readOnly()) {
        header->goTo(1);
        table::Status st = header->setLogical("L_ISLB", false);
        if (st) st = header->commit();
        if (!st) kit::runtimeError(kit::cp(st.message()));
    }
    defineDialog(SB, 900, 300);
    addFlag(SB, "Check_2", 80, " Показывать список всех документов при запуске программы",
            kHeaderAlias, "L_ISLB", storeStartUpList);
    addNote(SB, "LABEL_E005", {10, 150, 800, 0},
            "Эта установка работает только с базами небольшого размера, меньше 20 000 "
            "документов.");
    kit::setFocus(SB, "Check_2");
    kit::activateWindow(SB);
}

void TOSETPROG() {
    kit::Routine r("TOSETPROG");
    defineDialog(SP, 1000, 400);
    addFlag(SP, "Check_1", 80, "При открытии нового документа не закрывать предыдущий",
            kSettingsAlias, "WINCLOSE", [] { storeProgramFlag("Check_1"); });
    addFlag(SP, "Check_3", 130, "Зафиксировать расположение окон на экране", kSettingsAlias,
            "F_CRDN", [] { storeProgramFlag("Check_3"); });
    addNote(SP, "LABEL_E007", {10, 180, 900, 0},
            "Обычно программа при следующем запуске восстанавливает предыдущее положение на "
            "экране.");
    addNote(SP, "LABEL_E008", {10, 210, 900, 0},
            "Можно зафиксировать удобное вам расположение, тогда оно не будет меняться и "
            "случайно не собьется.");
    kit::setFocus(SP, "Check_1");
    kit::activateWindow(SP);
}

}  // namespace arv3
