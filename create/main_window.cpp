#include "create/main_window.h"

#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "create/button_handlers.h"
#include "create/import_window.h"
#include "create/refusal.h"
#include "create/state.h"
#include "platform/kit/kit.h"
#include "platform/os/folder_values.h"

namespace create {
namespace {

struct ButtonDef {
    const char* name;
    int column;
    int row;
    const char* caption;  // UTF-8 literal
};

constexpr const char* kImportButton = "Button_a02";

// Column, row and caption of every main-window button; the steps bind the handlers.
const ButtonDef kButtons[] = {
    {"Button_a01", 1, 1, "Создание пустых баз"},
    {"Button_a02", 1, 2, "Импорт текстов"},
    {"Button_a03", 1, 3, "Проверка диакритов"},
    {"Button_a04", 1, 4, "Исправление диакритов"},
    {"Button_a05", 1, 5, "Перекодировка в UTF8"},
    {"Button_a06", 1, 6, "Импорт картинок"},
    {"Button_a07", 1, 7, "Переименование картинок из БД - gif"},
    {"Button_a08", 1, 8, "Добавление картинок"},
    {"Button_a09", 1, 9, "Удаление временных файлов"},
    {"Button_a10", 1, 10, "Название базы"},
    {"Button_a11", 1, 11, "Создание справочников"},
    {"Button_a12", 1, 12, "Создание индексов hsx"},
    {"Button_a13", 1, 13, "Автоматическое удаление полных дублей"},
    {"Button_a15", 1, 15, "Поиск дублей"},
    {"Button_a16", 1, 16, "Упаковать удаленные"},
    {"Button_b01", 2, 1, "Удаление всех файлов программы"},
    {"Button_b02", 2, 2, "Объединение баз - 1"},
    {"Button_b03", 2, 3, "Объединение баз - 2"},
    {"Button_b04", 2, 4, "Создание внешних файлов"},
    {"Button_b05", 2, 5, "Удаление пустых записей"},
    {"Button_b06", 2, 6, "Удаление Сингапура"},
    {"Button_b07", 2, 7, "Переименование картинок из EPO - png"},
    {"Button_b10", 2, 10, "Проверка диакритов в готовой базе"},
    {"Button_b11", 2, 11, "Исправление диакритов в готовой базе"},
    {"Button_b13", 2, 13, "Выборка по выпускам"},
    {"Button_b15", 2, 15, "Версия баз"},
    {"Button_b16", 2, 16, "Принудительно выставить версию"},
    {"Button_b17", 2, 17, "base2 -> base"},
    {"Button_b18", 2, 18, "Выставить время создания файла"},
    {"Button_b19", 2, 19, "tmp_incut() - 1.56"},
};

void initState() {
    auto& s = state();
    s.FONT1 = 12;
    s.PO_ST = 0;
    s.PO_SL = 0;
    s.PO_SR = 800;
    s.PO_SB = 800;
    auto folder = os::currentFolderValues();
    if (!folder) kit::runtimeError(kit::cp(folder.status.message()));
    s.TEKDIR = folder.value.withSeparator;
    s.PTEKDIR = folder.value.withoutSeparator;
    s.BASEDIR = folder.value.doubleSeparator;
    s.SHOW1.clear();
    s.SHOW2 = 0;
    s.SHOW3 = 0;
    s.SHOW4 = 0;
    s.SHOW21 = 21;
}

// The import's own button raises its window; every other step waits until
// the import window is closed.
kit::Action whileNoImport(const char* button, ButtonHandler handler) {
    if (std::string_view(button) == kImportButton) return handler;
    return [handler] {
        if (importWindowOpen()) {
            refuse(
                kit::cp("Идет импорт из базы SQL. Закройте окно импорта, "
                        "затем начните другую операцию."));
            return;
        }
        handler();
    };
}

void defineMainWindow() {
    const auto& s = state();
    kit::defineWindow({.name = "Win_A",
                       .kind = kit::WindowKind::Main,
                       .title = s.CTITLE,
                       .rect = {0, 0, 800, 800},
                       .center = true,
                       .font = {"Arial", s.FONT1},
                       .icon = "df1.ico",
                       .noMaximize = true});
    kit::addLabel(
        "Win_A", {.name = "LABEL_C1", .rect = {10, 10, 400, 0}, .value = kit::cp("Создание базы")});
    kit::addLabel("Win_A", {.name = "LABEL_C2",
                            .rect = {410, 10, 400, 0},
                            .value = kit::cp("Дополнительные функции")});
    for (const auto& b : kButtons) {
        const int x = b.column == 1 ? 10 : 410;
        const ButtonHandler handler = buttonHandler(b.name);
        kit::addButton("Win_A", {.name = b.name,
                                 .rect = {x, 10 + 35 * b.row, 365, 28},
                                 .caption = kit::cp(b.caption),
                                 .action = handler ? whileNoImport(b.name, handler) : nullptr});
        if (!handler) kit::setEnabled("Win_A", b.name, false);
    }
}

}  // namespace

void ONLYONEINSTANCE(const std::string& title) {
    if (kit::activateWindowTitled(title)) std::_Exit(0);
}

bool MYEVENTS() {
    kit::processPendingMessages();
    return true;
}

void SHOW_STR() {
    const auto& s = state();
    kit::defineWindow({.name = "Win_2",
                       .kind = kit::WindowKind::Child,
                       .title = kit::cp("Отладка"),
                       .rect = {s.PO_SL, s.PO_ST, 4000, s.PO_SB},
                       .font = {"Arial", s.FONT1}});
    kit::activateWindow("Win_2");
    while (kit::windowExists("Win_2")) {
        kit::processPendingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void MAIN() {
    auto& s = state();
    s.NVER = collection::kDataVersion;
    s.CTITLE = kit::cp("Подготовка баз данных       Версия 1.56.05");
    ONLYONEINSTANCE(s.CTITLE);
    initState();
    defineMainWindow();
    kit::activateWindow("Win_A");
}

}  // namespace create
