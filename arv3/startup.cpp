#include "arv3/startup.h"

#include <cstdlib>

#include "arv3/actions.h"
#include "arv3/main_window.h"
#include "arv3/open_base.h"
#include "arv3/startup_values.h"
#include "arv3/state.h"
#include "platform/kit/instance/title_registry.h"
#include "platform/kit/kit.h"
#include "platform/os/free_space.h"
#include "platform/os/temp_folder.h"
#include "platform/table/work_areas.h"

namespace arv3 {
namespace {

// The kit's "already running" message with the program's own lines in front.
kit::Text secondCopyText(const std::string& programPath) {
    return kit::cp("Попытка запуска второй копии программы:") + "\r\n" + kit::cp(programPath) +
           "\r\n" + kit::cp("Отказано в запуске") + "\r\n" + kit::kitTexts().alreadyRunning;
}

// The window of a run whose collection could not be opened: it only opens
// the collection chooser.
void defineBareWindow() {
    const ProgramState& s = state();
    kit::defineWindow({.name = kMainWindow,
                       .kind = kit::WindowKind::Main,
                       .title = s.CTITLE,
                       .rect = {s.VMLEFT, s.VMTOP, s.VMWIDTH, s.VMHEIGHT},
                       .font = {"Arial", s.VFONTSIZE},
                       .icon = "1MAIN_ICO",
                       .onInit = [] { runAction("PRESELECTBASE"); }});
}

}  // namespace

void ONLYONEINSTANCE(const std::string& title) {
    if (kit::activateWindowTitled(title)) std::_Exit(0);
}

void MAIN(const kit::Application& app, const std::vector<std::string>& arguments) {
    kit::Routine r("MAIN");
    kit::setEnterMovesFocus(true);
    // Releasing all windows ends the run with every table closed.
    kit::setReleaseHook([] {
        table::WorkAreas::instance().closeAll();
        searchCache().clear();
    });
    ProgramState& s = state();
    s = ProgramState{};
    s.CTITLE = programTitle(s.NVER);
    ONLYONEINSTANCE(s.CTITLE);

    kit::kitTexts().alreadyRunning = secondCopyText(app.programPath());
    if (!app.mutexAcquired()) {
        kit::msgStop(kit::kitTexts().alreadyRunning, kit::cp("Стоп"));
        std::_Exit(0);
    }
    s.LBLOCK = false;

    if (auto st = takeProgramFolder(s); !st) kit::runtimeError(kit::cp(st.message()));
    s.ISDISK = os::freeSpace(s.TEKDIR);
    if (!s.readOnlyMedium()) {
        // Not a read-only medium, yet closed to writing: said once, by name.
        if (const std::string entry = unwritableProgramEntry(s.TEKDIR); !entry.empty()) {
            kit::showBox({.icon = "STOP_ICO",
                          .title = kit::cp("Ошибка"),
                          .text = unwritableProgramText(entry),
                          .sound = false});
            kit::releaseAllWindows(0);
        }
        eraseLeftoverUpdateFiles(s.TEKDIR);
    }
    const RunMode mode = commandLineMode(arguments);
    s.LEDITOR = mode.LEDITOR;
    s.LDELETER = mode.LDELETER;

    if (!OPENBASE(true)) {
        defineBareWindow();
        kit::activateWindow(kMainWindow);
        return;
    }
    s.LUPGRADE = false;
    s.CTEMPFOLDER = os::tempFolder();
    if (s.CTEMPFOLDER.size() > 1 && s.CTEMPFOLDER.back() == '/') s.CTEMPFOLDER.pop_back();
    PREWIN1();
}

}  // namespace arv3
