#include "arv3/collection_chooser.h"

#include <string>
#include <vector>

#include "arv3/actions.h"
#include "arv3/collection_list.h"
#include "arv3/core/search.h"
#include "arv3/main_window.h"
#include "arv3/open_base.h"
#include "arv3/state.h"
#include "collection/files.h"
#include "platform/kit/kit.h"
#include "platform/os/program_start.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

constexpr const char* W = kChooserWindow;

// LIST_BASE_D and LIST_BASE_N of the open chooser, and NVBD.
struct Chooser {
    std::vector<CollectionRow> rows;
    int NVBD = 0;
};

Chooser& chooser() {
    static Chooser c;
    return c;
}

void chooseSelected() {
    BASEFW(kit::currentRow(W, "List_sel"));
}

void storeChoice(const std::string& key) {
    const ProgramState& s = state();
    auto& areas = table::WorkAreas::instance();
    const std::string path = s.TEKDIR + std::string(collection::files::kProgramSettings);
    table::Status st = areas.use(kSettingsArea, path, kSettingsAlias);
    if (st) {
        table::Table& settings = *areas.at(kSettingsArea);
        settings.goTo(1);
        // In code page 1251 as openCollection reads it; cut at the field's 50
        // characters.
        st = settings.setString("IS_BASE", text::utf8ToCp1251(key));
        if (st) st = settings.commit();
    }
    if (!st) kit::runtimeError(kit::cp(st.message()));
}

[[maybe_unused]] const bool bound = bindAction("PRESELECTBASE", PRESELECTBASE);

}  // namespace

void PRESELECTBASE() {
    kit::Routine r("PRESELECTBASE");
    ProgramState& s = state();
    if (s.LBLOCK) return;
    s.LBLOCK = true;
    table::WorkAreas::instance().closeAll();
    searchCache().clear();

    Chooser& c = chooser();
    c.rows = listCollections(s.TEKDIR, s.NVER);
    if (c.rows.empty()) {
        kit::showBox({.icon = "STOP_ICO",
                      .title = kit::cp("Ошибка"),
                      .text = kit::cp("Данных не обнаружено!"),
                      .sound = false});
        kit::releaseAllWindows(0);
    }
    c.NVBD = rowOfKey(c.rows, s.KATADOL);

    kit::defineWindow({.name = W,
                       .kind = kit::WindowKind::Child,
                       .title = kit::cp("Выбор базы данных"),
                       .rect = {s.VMLEFT, s.VMTOP, 800, 400},
                       .font = {"Arial", s.VFONTSIZE},
                       .onInit = RESIZE2,
                       .onRelease = TO_2EXIT,
                       .onSize = RESIZE2});
    kit::addLabel(W,
                  {.name = "LABEL_E001",
                   .rect = {10, 15, 600, 0},
                   .value = kit::cp("При выборе другой базы данных программа будет перезапущена."),
                   .color = kit::kBlue});
    kit::addLabel(
        W, {.name = "LABEL_E002",
            .rect = {10, 40, 600, 0},
            .value = kit::cp("Для выбора используйте Enter или двойное нажатие левой кнопки мыши."),
            .color = kit::kBlue});
    std::vector<kit::Text> names;
    for (const CollectionRow& row : c.rows) names.push_back(row.name);
    kit::addListBox(W, {.name = "List_sel",
                        .rect = {5, 70, 750, 300},
                        .items = names,
                        .selected = c.NVBD,
                        .onDblClick = chooseSelected,
                        .onEnter = chooseSelected});
    kit::activateWindow(W);
}

void BASEFW(int row) {
    kit::Routine r("BASEFW");
    const ProgramState& s = state();
    const Chooser& c = chooser();
    // config.set cannot take the choice on a read-only medium: nothing to restart with.
    if (row == c.NVBD || row < 1 || row > static_cast<int>(c.rows.size()) || s.readOnlyMedium()) {
        kit::releaseWindow(W);
        return;
    }
    const CollectionRow chosen = c.rows[static_cast<std::size_t>(row) - 1];
    kit::showBox({.icon = "ALERT_ICO",
                  .title = kit::cp("Внимание!"),
                  .text = kit::cp("Для смены базы данных программа будет перезапущена."),
                  .sound = false});
    storeChoice(chosen.key);
    // The display name goes as one argument, trailing blanks included.
    if (!os::startProgram(s.TEKDIR, "starter.exe", {kit::utf8(chosen.name)})) {
        // Without the restart this run goes on with the collection it has:
        // the choice is taken back, and closing the chooser reopens it.
        storeChoice(s.KATADOL);
        kit::showBox({.icon = "STOP_ICO",
                      .title = kit::cp("Ошибка"),
                      .text = kit::cp("Не удается запустить программу ") +
                              kit::cp(os::programPath(s.TEKDIR, "starter.exe")) +
                              kit::cp(". База данных не сменена."),
                      .sound = false});
        kit::releaseWindow(W);
        return;
    }
    kit::releaseWindow(kMainWindow);
}

void TO_2EXIT() {
    kit::Routine r("TO_2EXIT");
    (void)OPENBASE(false);
    state().LBLOCK = false;
}

void RESIZE2() {
    const kit::Rect window = kit::windowRect(W);
    kit::setControlRect(W, "List_sel", {5, 70, window.width - 50, window.height - 100});
}

}  // namespace arv3
