#include "arv3/main_window.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "arv3/actions.h"
#include "arv3/collection_opening.h"
#include "arv3/core/document_rows.h"
#include "arv3/core/search.h"
#include "arv3/core/trim.h"
#include "arv3/field_controls.h"
#include "arv3/state.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

constexpr const char* W = kMainWindow;
constexpr int kCapLimit = 50000;

table::Table* settingsTable() {
    return table::WorkAreas::instance().at(kSettingsArea);
}

// TEXT_C500: a cap of at most 50000 is taken at every change.
void storeCap() {
    ProgramState& s = state();
    const double value = kit::getNumber(W, "TEXT_C500");
    if (value > kCapLimit) return;
    table::Table* settings = settingsTable();
    if (s.readOnlyMedium()) {
        s.NSTRMAS = static_cast<int>(value);
    } else if (settings != nullptr) {
        settings->goTo(1);
        (void)settings->setNumber("STR_MAS", value);  // a value too wide for N6 is not taken
    }
}

kit::Text capShown() {
    const ProgramState& s = state();
    table::Table* settings = settingsTable();
    if (s.readOnlyMedium() || settings == nullptr) return kit::formatNumber(s.NSTRMAS);
    settings->goTo(1);
    auto cap = settings->getNumber("STR_MAS");
    if (!cap) kit::runtimeError(kit::cp(cap.status().message()));
    return kit::formatNumber(*cap);
}

// The rows of Grid_1, built compactly: a search may list every document.
kit::GridRows gridRows(const std::vector<ResultRow>& rows) {
    constexpr std::size_t kColumns = 4;
    constexpr std::size_t kDigits = 10;  // of a record number at most
    kit::GridRows out(kColumns);
    std::size_t bytes = 0;
    for (const ResultRow& r : rows) bytes += r.ipc.size() + r.number.size() + r.kind.size();
    out.reserve(rows.size(), bytes + rows.size() * kDigits);
    char digits[kDigits];
    for (const ResultRow& r : rows) {
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, r.record);
        out.append({r.ipc, r.number, r.kind, std::string_view(digits, std::size_t(end - digits))});
    }
    return out;
}

// Hands the rows to Grid_1, which then holds the one copy of them.
void showRows(std::vector<ResultRow>& rows) {
    kit::setRows(W, "Grid_1", gridRows(rows));
    std::vector<ResultRow>().swap(rows);
}

// The card of a row; nothing while the chooser has the tables closed.
void showCard() {
    if (state().LBLOCK) return;
    if (RowAction card = boundRowAction("BROWSER_2")) card(kit::currentRow(W, "Grid_1"));
}

kit::Text headerText(std::string_view field) {
    table::Table* header = table::WorkAreas::instance().at(kHeaderArea);
    if (header == nullptr) return {};
    header->goTo(1);
    auto text = header->getString(field);
    if (!text) kit::runtimeError(kit::cp(text.status().message()));
    return trimBoth(*text);
}

struct MenuEntry {
    const char* caption;  // UTF-8
    const char* action;   // bound through actions.h; unbound: shown disabled
};
struct Menu {
    const char* caption;
    std::vector<MenuEntry> entries;
};

kit::MenuPopup popupOf(const Menu& menu) {
    kit::MenuPopup p{kit::cp(menu.caption), {}};
    for (const MenuEntry& e : menu.entries) {
        const ProgramAction a = boundAction(e.action);
        p.items.push_back({.name = e.action,
                           .caption = kit::cp(e.caption),
                           .action =
                               [a] {
                                   if (a) a();
                               },
                           .enabled = a != nullptr});
    }
    return p;
}

// Four menus on a writable installation, help and letters on a read-only medium.
void defineMenus() {
    const Menu settings{"Настройки",
                        {{"Выбор базы данных", "PRESELECTBASE"},
                         {"Настройки базы данных", "PRETOSETBASE"},
                         {"Настройки программы", "PRETOSETPROG"}}};
    const Menu update{"Обновление", {{"Обновление программы", "UPGRADE"}}};
    const Menu letters{"Обратная связь", {{"Отправить письмо разработчикам", "PRELETTER1"}}};
    const Menu help{"Помощь", {{"Помощь (F1)", "PRE_HELP1"}, {"О программе", "PRE_HELP2"}}};
    std::vector<kit::MenuPopup> popups;
    if (state().readOnlyMedium()) {
        popups = {popupOf(help), popupOf(letters)};
    } else {
        popups = {popupOf(settings), popupOf(update), popupOf(letters), popupOf(help)};
    }
    kit::setMainMenu(W, popups);
    kit::addHotKey(W, "F1", [] { runAction("PRE_HELP1"); });
}

void defineResultSide() {
    ProgramState& s = state();
    kit::addLabel(W, {.name = "LABEL_C500",
                      .rect = {10, 5, 400, 0},
                      .value = kit::cp("Показывать найденных документов: ")});
    kit::addTextBox(W, {.name = "TEXT_C500",
                        .rect = {240, 9, 70, 20},
                        .value = capShown(),
                        .numeric = true,
                        .digitsOnly = true,
                        .maxLength = 70,
                        .align = kit::Align::Right,
                        .color = kit::kBlack,
                        .background = kit::kWhite,
                        .onChange = storeCap});
    kit::addLabel(W, {.name = "LABEL_ALLDOC",
                      .rect = {10, 25, 200, 0},
                      .value = shownLabel(static_cast<int>(s.AGRID.size()))});
    if (s.LLISLB) {
        kit::addButton(W, {.name = "Button_b00",
                           .rect = {10, 45, 300, 25},
                           .caption = kit::cp("Показать все документы"),
                           .action = TO_ALL});
    }
    const bool deleter = s.LDELETER;
    kit::addGrid(W, {.name = "Grid_1",
                     .rect = {10, s.LLISLB ? 80 : 50, 326, s.VMHEIGHT - 160},
                     .columns = {{kit::cp("1-е МПК"), 120, kit::Align::Left, true},
                                 {kit::cp("Номер"), 125, kit::Align::Left, true},
                                 {kit::cp("Код"), 60, kit::Align::Left, true},
                                 {"", 0, kit::Align::Left, false}},
                     .onChange = deleter ? kit::Action{} : kit::Action{showCard},
                     .onDblClick = showCard});
    showRows(s.AGRID);
}

void defineCollectionLabels() {
    const ProgramState& s = state();
    kit::addLabel(W,
                  {.name = "LABEL_NAME2", .rect = {350, 5, 1500, 0}, .value = headerText("NAME2")});
    kit::addLabel(W,
                  {.name = "LABEL_NAME", .rect = {350, 25, 1500, 0}, .value = headerText("NAME")});
    kit::addLabel(W, {.name = "LABEL_BASEDOC",
                      .rect = {350, 45, 400, 0},
                      .value = kit::cp("В базе содержится ") + std::to_string(s.NRLASTREC) + " " +
                               DOCPROP(s.NRLASTREC) + "."});
}

}  // namespace

std::string DOCPROP(long count) {
    const std::string digits = std::to_string(count);
    switch (digits.back()) {
        case '1':
            return text::utf8ToCp1251("документ");
        case '2':
        case '3':
        case '4':
            return text::utf8ToCp1251("документа");
        default:
            return text::utf8ToCp1251("документов");
    }
}

void TO_ALL() {
    kit::Routine r("TO_ALL");
    ProgramState& s = state();
    if (s.LBLOCK) return;
    kit::clearRows(W, "Grid_1");
    s.shown.ATEXT.clear();
    table::Table* documents = table::WorkAreas::instance().at(kDocumentArea);
    std::vector<ResultRow> rows;
    if (documents != nullptr) {
        if (auto st = readDocumentRows(*documents, s.NLASTREC, rows); !st)
            kit::runtimeError(kit::cp(st.message()));
    }
    s.shown.ATEXT = exportRowsOf(rows);
    s.shown.NLENMAS = static_cast<int>(rows.size());
    showRows(rows);
    kit::setValue(W, "LABEL_ALLDOC", shownLabel(s.shown.NLENMAS));
}

void RESIZE() {
    kit::Rect grid = kit::controlRect(W, "Grid_1");
    grid.height = kit::windowRect(W).height - 160;
    kit::setControlRect(W, "Grid_1", grid);
}

void searchFromWindow() {
    kit::Routine r("TO_SEARCH");
    ProgramState& s = state();
    SearchContext context;
    context.LBLOCK = s.LBLOCK;
    context.readOnlyMedium = s.readOnlyMedium();
    context.NSTRMAS = s.NSTRMAS;
    context.BASEDIR = s.BASEDIR;
    context.tables = SearchTables::fromWorkAreas();
    context.cache = &searchCache();
    context.showLabel = [](const std::string& text) {
        kit::setValue(W, "LABEL_ALLDOC", text);
        kit::refresh(W, "LABEL_ALLDOC");
    };
    const SearchOutcome outcome = TO_SEARCH(s.criteria, s.history, s.shown, context);
    if (!outcome.ran) return;
    showRows(s.shown.Grid_1);
    kit::setValue(W, "LABEL_ALLDOC", outcome.LABEL_ALLDOC);
    for (const ComboRefresh& c : outcome.combos) {
        kit::setItems(W, std::string(c.combo), comboList(s, c.combo));
        kit::setValue(W, std::string(c.combo), c.text);
    }
    for (const SearchBox& b : outcome.boxes)
        kit::showBox({.icon = b.icon, .title = b.title, .text = b.text, .sound = b.sound});
}

void PREWIN1() {
    kit::Routine r("PREWIN1");
    const ProgramState& s = state();
    kit::defineWindow({.name = W,
                       .kind = kit::WindowKind::Main,
                       .title = s.CTITLE,
                       .rect = {s.VMLEFT, s.VMTOP, s.VMWIDTH, s.VMHEIGHT},
                       .font = {"Arial", s.VFONTSIZE},
                       .icon = "1MAIN_ICO",
                       .onInit =
                           [] {
                               RESIZE();
                               runAction("CDDEMO");
                           },
                       .onRelease = [] { runAction("TO_EXIT"); },
                       .onSize = RESIZE});
    defineMenus();
    // The menu bar grew the window: the stored height is the outer one, as
    // shut-down stores it.
    kit::setWindowRect(W, {s.VMLEFT, s.VMTOP, s.VMWIDTH, s.VMHEIGHT});
    defineResultSide();
    defineCollectionLabels();
    defineFieldControls();
    kit::addButton(W, {.name = "Button_S01",
                       .rect = {500, 660, 80, 25},
                       .caption = kit::cp("Поиск"),
                       .action = searchFromWindow});
    kit::addButton(W, {.name = "Button_S02",
                       .rect = {660, 660, 160, 25},
                       .caption = kit::cp("Очистить все поля"),
                       .action = CLEARALL});
    kit::setFocus(W, "Grid_1");
    kit::activateWindow(W);
}

}  // namespace arv3
