/*
 * Builds the main window's search fields from two tables and keeps the search criteria in step
 * with them. kFields gives each field its label, combo box and "x" button, with member pointers to
 * its criteria string and to its item list, which lives either in ProgramState or in its search
 * history. kStrict gives the strict-match boxes, each placed under one text field. The CLEAR,
 * SAVECHECKBOX and SWMPK handlers find their controls by name in these same tables, so they rely
 * on defineFieldControls having created them. Strict flags live in record 1 of the settings work
 * area while it is open, and SWMPK hands its texts to SHOWREFR through ipcTexts.
 */
#include "arv3/field_controls.h"

#include "arv3/core/search.h"
#include "arv3/core/trim.h"
#include "arv3/main_window.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

constexpr const char* W = kMainWindow;

// One search field: caption label, editable combo box and its "x" button.
// Its list is in the state or in the search history.
struct FieldDef {
    const char* label;
    const char* caption;  // UTF-8
    kit::Rect labelRect;
    const char* combo;
    kit::Rect comboRect;
    const char* button;
    kit::Rect buttonRect;
    // Exactly one of stateList and historyList is set in each kFields row, and listOf relies on
    // that to choose the list.
    std::string SearchCriteria::*text;
    ValueList ProgramState::*stateList;
    ValueList SearchHistory::*historyList;
    // The two flags differ by field: cmb_3 is copied upper-case but not shown so, while cmb_2 and
    // the history fields are shown upper-case but copied as typed.
    bool upperStyle;  // shown and returned in upper case while typed
    bool upperCopy;   // upper-cased into its search string
    // Each CLEAR function looks its combo up again by name through clearField.
    void (*clear)();
};

using C = SearchCriteria;
using P = ProgramState;
using H = SearchHistory;

// In the order of the window's controls, which Enter follows.
// clang-format off
const FieldDef kFields[] = {
    {"LABEL_002", "Страна (19)", {350, 80}, "cmb_1", {350, 100, 80}, "Button_002", {450, 104, 18, 18},
     &C::CCOUNTRY, &P::ACOUNTRY, nullptr, true, true, CLEAR002},
    {"LABEL_003", "Номер (11)", {510, 80}, "cmb_2", {510, 100, 300}, "Button_003", {830, 104, 18, 18},
     &C::CNUMDOC, nullptr, &H::ANUMDOC, true, false, CLEAR003},
    {"LABEL_004", "1-е МПК (51)", {350, 130}, "cmb_3", {350, 150, 300}, "Button_004", {670, 154, 18, 18},
     &C::CS_MPK, &P::AS_MPK, nullptr, false, true, CLEAR004},
    {"LABEL_002p", "Код вида документа (13)", {350, 180, 300}, "cmb_a", {350, 200, 80}, "Button_002a",
     {450, 204, 18, 18}, &C::CF13, &P::AS_F13, nullptr, true, true, CLEAR002A},
    {"LABEL_005", "Заявитель (71)", {350, 230}, "cmb_4", {350, 250, 600}, "Button_005", {970, 254, 18, 18},
     &C::CZAYAV, nullptr, &H::AZAYAV, true, false, CLEAR005},
    {"LABEL_006", "Автор (72)", {350, 300}, "cmb_5", {350, 320, 600}, "Button_006", {970, 324, 18, 18},
     &C::CF72, nullptr, &H::AS_F72, true, false, CLEAR006},
    {"LABEL_007", "Название (54)", {350, 370}, "cmb_6", {350, 390, 600}, "Button_007", {970, 394, 18, 18},
     &C::CF54, nullptr, &H::AS_F54, true, false, CLEAR007},
    {"LABEL_008", "Реферат (57)", {350, 440}, "cmb_7", {350, 460, 600}, "Button_008", {970, 464, 18, 18},
     &C::CF57, nullptr, &H::AS_F57, true, false, CLEAR008},
    {"LABEL_009", "Название (54en)", {350, 510}, "cmb_8", {350, 530, 600}, "Button_009", {970, 534, 18, 18},
     &C::CF54EN, nullptr, &H::AS_F54EN, true, false, CLEAR009},
    {"LABEL_010", "Реферат (57en)", {350, 580}, "cmb_9", {350, 600, 600}, "Button_010", {970, 604, 18, 18},
     &C::CF57EN, nullptr, &H::AS_F57EN, true, false, CLEAR010},
};
// clang-format on

// One strict-match box under a text field.
struct StrictDef {
    // The box is created right after this combo in defineFieldControls, so it sits in the control
    // order that Enter follows.
    const char* afterCombo;
    const char* box;
    const char* label;
    int y;
    bool SearchCriteria::*flag;
    // The name of the logical field in record 1 of the settings table that holds this box's flag.
    std::string_view settingsField;
    void (*handler)();
};

// clang-format off
const StrictDef kStrict[] = {
    {"cmb_4", "Check_F71", "LABEL_0051", 276, &C::L_SC_MPG, "SC_MPG", SAVECHECKBOX71},
    {"cmb_5", "Check_F72", "LABEL_0061", 346, &C::L_SC_F72, "SC_F72", SAVECHECKBOX72},
    {"cmb_6", "Check_F54", "LABEL_0071", 416, &C::L_SC_F54, "SC_F54", SAVECHECKBOX54},
    {"cmb_7", "Check_F57", "LABEL_0081", 486, &C::L_SC_F57, "SC_F57", SAVECHECKBOX57},
    {"cmb_8", "Check_F54en", "LABEL_0091", 556, &C::L_SC_F54EN, "SC_F54EN", SAVECHECKBOX54EN},
    {"cmb_9", "Check_F57en", "LABEL_0101", 626, &C::L_SC_F57EN, "SC_F57EN", SAVECHECKBOX57EN},
};
// clang-format on

// What SHOWREFR writes after an IPC mode switch.
struct IpcTexts {
    kit::Text label;
    kit::Text button;
};
// A function-local static: both texts stay empty until SWMPK first runs, so a SHOWREFR before that
// writes empty texts.
IpcTexts& ipcTexts() {
    static IpcTexts t;
    return t;
}

// A linear search over the ten rows; a name not in kFields raises a runtime error rather than
// returning.
const FieldDef& fieldOf(std::string_view combo) {
    for (const FieldDef& f : kFields)
        if (combo == f.combo) return f;
    kit::runtimeError("no search field " + std::string(combo));
}

const StrictDef& strictOf(std::string_view box) {
    for (const StrictDef& d : kStrict)
        if (box == d.box) return d;
    kit::runtimeError("no strict-match box " + std::string(box));
}

ValueList& listOf(ProgramState& s, const FieldDef& f) {
    return f.stateList ? s.*f.stateList : s.history.*f.historyList;
}

// Null when the settings work area is not open, as while the collection chooser has the tables
// closed.
table::Table* settingsTable() {
    return table::WorkAreas::instance().at(kSettingsArea);
}

// The search string follows the displayed text when the field loses the focus.
void copyField(const FieldDef& f) {
    // The value is trimmed at both ends, upper-cased in code page 1251 only for upperCopy fields,
    // and then stored through the member pointer.
    std::string text = trimBoth(kit::getValue(W, f.combo));
    if (f.upperCopy) text = text::upper1251(text);
    state().criteria.*f.text = std::move(text);
}

// Empties both the combo text and the criteria string at once, so the search does not have to wait
// for a lost-focus event.
void clearField(const char* combo) {
    const FieldDef& f = fieldOf(combo);
    kit::setValue(W, f.combo, "");
    state().criteria.*f.text = "";
}

// Always reads record 1; a failed read raises a runtime error carrying the status message
// converted with kit::cp.
bool storedFlag(table::Table& settings, std::string_view field) {
    settings.goTo(1);
    auto stored = settings.getLogical(field);
    if (!stored) kit::runtimeError(kit::cp(stored.status().message()));
    return *stored;
}

// While the chooser has the settings closed only the run's flag changes.
void toggleStrict(const StrictDef& d) {
    ProgramState& s = state();
    bool& flag = s.criteria.*d.flag;
    // Turning a set flag off checks every other box that is unchecked and runs its handler. For
    // example, with F71 on and F72 off, unchecking F71 checks F72, and SAVECHECKBOX72 then sees
    // its own flag false, so it does not cascade further.
    if (flag) {
        for (const StrictDef& other : kStrict) {
            if (&other == &d || kit::getChecked(W, other.box)) continue;
            kit::setChecked(W, other.box, true);
            other.handler();
        }
    }
    table::Table* settings = settingsTable();
    // On a read-only medium, or with no settings open, only the run's flag flips and nothing is
    // stored.
    if (s.readOnlyMedium() || settings == nullptr) {
        flag = NEGATIV(flag);
        return;
    }
    // The new value is the stored flag negated, not the run's flag: a stored true writes false,
    // and the run flag becomes false.
    const bool value = NEGATIV(storedFlag(*settings, d.settingsField));
    // If the write fails, the error is raised before the flag changes, so the run keeps its old
    // value.
    if (auto st = settings->setLogical(d.settingsField, value); !st)
        kit::runtimeError(kit::cp(st.message()));
    flag = value;
}

// The flag starts from the stored value when settings are open, otherwise from what the criteria
// already hold; the label sits 20 to the right and 4 below the box.
void defineStrictBox(const StrictDef& d) {
    bool& flag = state().criteria.*d.flag;
    if (table::Table* settings = settingsTable()) flag = storedFlag(*settings, d.settingsField);
    kit::addCheckBox(
        W, {.name = d.box, .rect = {350, d.y, 15, 0}, .value = flag, .onChange = d.handler});
    kit::addLabel(W, {.name = d.label,
                      .rect = {370, d.y + 4, 300, 0},
                      .value = kit::cp("Строгое соответствие")});
}

}  // namespace

void defineFieldControls() {
    ProgramState& s = state();
    for (const FieldDef& f : kFields) {
        kit::addLabel(W, {.name = f.label,
                          .rect = f.labelRect,
                          .value = kit::cp(f.caption),
                          .bold = true,
                          .color = kit::kBlack});
        // The lambda keeps a reference into the static kFields array, so it stays valid for the
        // window's life.
        kit::addComboBox(W, {.name = f.combo,
                             .rect = f.comboRect,
                             .items = listOf(s, f),
                             .selected = 1,
                             .dropHeight = 300,
                             .upperCase = f.upperStyle,
                             .onLostFocus = [&f] { copyField(f); }});
        kit::addButton(W, {.name = f.button,
                           .rect = f.buttonRect,
                           .caption = "x",
                           .action = f.clear,
                           .font = kit::Font{.size = 10}});
        // Only the IPC field gets the mode-switch button, drawn two points smaller than the
        // program's font size.
        if (std::string_view(f.combo) == "cmb_3") {
            kit::addButton(W, {.name = "Button_041",
                               .rect = {730, 152, 100, 22},
                               .caption = kit::cp("Все МПК (51)"),
                               .action = SWMPK,
                               .font = kit::Font{.size = s.VFONTSIZE - 2}});
        }
        for (const StrictDef& d : kStrict)
            if (std::string_view(d.afterCombo) == f.combo) defineStrictBox(d);
    }
}

// Raises a runtime error for a name that is not one of the ten search combos.
ValueList& comboList(ProgramState& s, std::string_view combo) {
    return listOf(s, fieldOf(combo));
}

// clang-format off
void CLEAR002() { clearField("cmb_1"); }
void CLEAR002A() { clearField("cmb_a"); }
void CLEAR003() { clearField("cmb_2"); }
void CLEAR004() { clearField("cmb_3"); }
void CLEAR005() { clearField("cmb_4"); }
void CLEAR006() { clearField("cmb_5"); }
void CLEAR007() { clearField("cmb_6"); }
void CLEAR008() { clearField("cmb_7"); }
void CLEAR009() { clearField("cmb_8"); }
void CLEAR010() { clearField("cmb_9"); }

void SAVECHECKBOX71() { toggleStrict(strictOf("Check_F71")); }
void SAVECHECKBOX72() { toggleStrict(strictOf("Check_F72")); }
void SAVECHECKBOX54() { toggleStrict(strictOf("Check_F54")); }
void SAVECHECKBOX57() { toggleStrict(strictOf("Check_F57")); }
void SAVECHECKBOX54EN() { toggleStrict(strictOf("Check_F54en")); }
void SAVECHECKBOX57EN() { toggleStrict(strictOf("Check_F57en")); }
// clang-format on

void CLEARALL() {
    // Clears the ten fields in the order cmb_1, cmb_a, cmb_2 to cmb_9, each through its own button
    // action.
    for (void (*clear)() : {CLEAR002, CLEAR002A, CLEAR003, CLEAR004, CLEAR005, CLEAR006, CLEAR007,
                            CLEAR008, CLEAR009, CLEAR010})
        clear();
}

void SWMPK() {
    ProgramState& s = state();
    // The mode is read before it is flipped. When SHOW0MPK is true, the label becomes "Все МПК",
    // the button "1-е МПК" and the items AS_MPKA; when it is false, each of these swaps.
    const bool firstIpc = s.criteria.SHOW0MPK;
    ipcTexts().label = kit::cp(firstIpc ? "Все МПК" : "1-е МПК");
    ipcTexts().button = kit::cp(firstIpc ? "1-е МПК" : "Все МПК");
    kit::setItems(W, "cmb_3", firstIpc ? s.AS_MPKA : s.AS_MPK1);
    // Only the displayed text is emptied here; CS_MPK keeps its value until the field next loses
    // the focus.
    kit::setValue(W, "cmb_3", "");
    s.criteria.SHOW0MPK = NEGATIV(s.criteria.SHOW0MPK);
    SHOWREFR();
}

// Writes whatever SWMPK last stored, so it can be called again to restore those texts.
void SHOWREFR() {
    kit::setValue(W, "LABEL_004", ipcTexts().label);
    kit::setCaption(W, "Button_041", ipcTexts().button);
}

bool NEGATIV(bool flag) {
    return !flag;
}

}  // namespace arv3
