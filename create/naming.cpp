#include "create/naming.h"

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/refusal.h"
#include "create/state.h"
#include "platform/kit/bindings/table_field.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace create {

namespace {

constexpr const char* kWin = "Win_name";
constexpr int kHeaderArea = 3;
constexpr const char* kHeaderAlias = "BASECONFIG";
constexpr int kNameWidth = 100;

void reportUnopened(const table::Status& s) {
    const char* text =
        s.code() == table::StatusCode::NotFound
            ? "Файл base.set не найден в папке программы. Сначала нажмите «Создание пустых "
              "баз»."
            : "Файл base.set не удалось открыть: он занят другой программой или "
              "поврежден.";
    refuse(kit::cp(text));
}

void addNameBox(const char* name, int y, const char* field) {
    kit::addTextBox(kWin, {.name = name,
                           .rect = {10, y, 800, 30},
                           .maxLength = kNameWidth,
                           .color = kit::kBlue,
                           .background = kit::kWhite,
                           .field = kit::bindTableField(kHeaderAlias, field),
                           .saveOnChange = true,
                           .font = kit::Font{.size = 12}});
}

}  // namespace

void DB_NAME() {
    kit::Routine r("DB_NAME");
    if (kit::windowExists(kWin)) {
        kit::bringToFront(kWin);
        return;
    }
    auto& areas = table::WorkAreas::instance();
    areas.select(kHeaderArea);
    const table::Status opened =
        areas.use(kHeaderArea, std::string(collection::files::kCollectionHeader), kHeaderAlias);
    if (!opened) {
        reportUnopened(opened);
        return;
    }
    const auto& s = state();
    kit::defineWindow({.name = kWin,
                       .kind = kit::WindowKind::Child,
                       .title = "",
                       .rect = {s.PO_SL, s.PO_ST, 1100, 300},
                       .center = true,
                       .font = {"Arial", s.FONT1},
                       .noMaximize = true,
                       .onInit = [] { kit::setFocus(kWin, "TEXT_111"); }});
    kit::addLabel(
        kWin, {.name = "LABEL_001", .rect = {10, 50, 500, 0}, .value = kit::cp("Название базы:")});
    addNameBox("TEXT_111", 100, "NAME");
    kit::addLabel(kWin,
                  {.name = "LABEL_002",
                   .rect = {10, 150, 500, 0},
                   .value = kit::cp("Название организации, на которую зарегестрирована база:")});
    addNameBox("TEXT_112", 200, "NAME2");
    kit::activateWindow(kWin);
}

namespace {
const bool bound = bindButton("Button_a10", DB_NAME);
}  // namespace

}  // namespace create
