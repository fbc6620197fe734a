#include "arv3/shut_down.h"

#include <set>
#include <string>

#include "arv3/actions.h"
#include "arv3/collection_opening.h"
#include "arv3/core/card.h"
#include "arv3/core/search.h"
#include "arv3/ftp_exchange.h"
#include "arv3/main_window.h"
#include "arv3/open_viewer_list.h"
#include "arv3/state.h"
#include "arv3/temporary_files.h"
#include "arv3/upgrade.h"
#include "arv3/viewers.h"
#include "arv3/window_geometry.h"
#include "collection/files.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/program_start.h"
#include "platform/table/work_areas.h"

namespace arv3 {
namespace {

constexpr int kViewerGeometryArea = 10;

void storeGeometry(const ProgramState& s) {
    auto& areas = table::WorkAreas::instance();
    table::Table* MYCONFIG = areas.at(kSettingsArea);
    if (MYCONFIG == nullptr) return;  // closed by the collection chooser
    MYCONFIG->goTo(1);
    auto fixed = MYCONFIG->getLogical("F_CRDN");
    if (!fixed || !geometryToBeStored(*fixed)) return;
    const kit::Rect r = kit::windowRect(kMainWindow);
    const WindowPlace place{r.y, r.x, r.width, r.height};
    if (!placeToBeStored(place)) return;
    if (!storeMainWindowPlace(*MYCONFIG, place)) return;
    const std::string path =
        os::resolveName(s.TEKDIR, std::string(collection::files::kViewerGeometry));
    if (!areas.use(kViewerGeometryArea, path, kViewerGeometryAlias,
                   {table::Share::Shared, table::Access::ReadWrite}))
        return;
    // A viewer holding the lock through all tries keeps its geometry unsaved.
    (void)copyViewerPlaceBack(*areas.at(kViewerGeometryArea), *MYCONFIG);
    areas.close(kViewerGeometryArea);
}

// Every viewer listed in doc.set and every one kept in this run, each once.
void closeKeptViewers(const ProgramState& s) {
    auto& areas = table::WorkAreas::instance();
    if (areas.at(kOpenCardsArea) == nullptr) {
        const std::string path =
            os::resolveName(s.TEKDIR, std::string(collection::files::kOpenCardTitles));
        if (!areas.use(kOpenCardsArea, path, kOpenCardsAlias)) return;
    }
    table::Table& DOCSPISOK = *areas.at(kOpenCardsArea);
    std::set<std::string> asked;
    auto closeOnce = [&](const std::string& argument) {
        if (asked.insert(argument).second) CLOSEIT(argument);
    };
    if (auto listed = listedViewers(DOCSPISOK))
        for (const std::string& name : *listed) closeOnce(name);
    for (const std::string& argument : keptViewers()) closeOnce(argument);
    (void)emptyViewerList(DOCSPISOK);
}

}  // namespace

void TO_EXIT() {
    kit::Routine r("TO_EXIT");
    const ProgramState& s = state();
    // The viewer started last reads the card files and takes close requests
    // only once its window is up.
    awaitStartedViewer();
    eraseRunFiles(cardFolder(s.TEKDIR, s.CTEMPFOLDER, s.readOnlyMedium()));
    if (!s.readOnlyMedium()) storeGeometry(s);
    if (s.L_WINCLOSE) {
        closeKeptViewers(s);
    } else {
        CLOSEIT(s.CDOC);
    }
    // Checked again: the file may have been replaced since its download.
    if (s.LUPGRADE && checkUpdater()) (void)os::startProgram(s.TEKDIR, kUpdater, {});
}

namespace {
const bool exitBound = bindAction("TO_EXIT", TO_EXIT);
}  // namespace

}  // namespace arv3
