#include "docview/viewer.h"

#include <QPointer>
#include <QWebEnginePage>

#include "collection/files.h"
#include "docview/card_printing.h"
#include "docview/card_snapshot.h"
#include "docview/card_view.h"
#include "docview/state.h"
#include "docview/viewer_geometry.h"
#include "platform/kit/instance/title_registry.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/folder_values.h"
#include "platform/os/free_space.h"
#include "platform/os/temp_folder.h"
#include "platform/table/work_areas.h"

namespace docview {
namespace {

constexpr const char* kWindow = "Win_arv1";
constexpr const char* kBrowser = "Browser";
constexpr int kGeometryArea = 10;

// The card as read at start, until the view takes it; then the view.
std::optional<CardSnapshot> g_card;
QPointer<CardView> g_view;

table::Table* geometryTable() {
    return table::WorkAreas::instance().at(kGeometryArea);
}

void setFolders() {
    State& s = state();
    const auto folder = os::currentFolderValues();
    if (!folder) kit::runtimeError(kit::cp(folder.status.message()));
    s.TEKDIR = folder.value.withSeparator;
    s.CTEMPFOLDER = os::tempFolder();
    while (s.CTEMPFOLDER.size() > 1 && s.CTEMPFOLDER.back() == '/') s.CTEMPFOLDER.pop_back();
    s.SHOWFILE = s.ISDISK > 0 ? os::resolveName(s.TEKDIR, "index.html")
                              : os::resolveName(s.CTEMPFOLDER, "index.html");
}

// Opens browser.set shared for the whole run and takes the geometry from it.
void readSharedGeometry() {
    State& s = state();
    table::WorkAreas& areas = table::WorkAreas::instance();
    const table::Status opened = areas.use(
        kGeometryArea, os::resolveName(s.TEKDIR, std::string(collection::files::kViewerGeometry)),
        "BS", {table::Share::Shared, table::Access::ReadWrite});
    table::Table* bs = geometryTable();
    if (!bs) kit::runtimeError(kit::cp("Work area 10 holds no table: " + opened.message()));
    Geometry g{s.VBTOP, s.VBLEFT, s.VBWIDTH, s.VBHEIGHT};
    if (readGeometry(*bs, s.FONT1, g, lockPause())) {
        s.VBTOP = g.top;
        s.VBLEFT = g.left;
        s.VBWIDTH = g.width;
        s.VBHEIGHT = g.height;
    }
}

void defineViewerWindow() {
    const State& s = state();
    kit::defineWindow({.name = kWindow,
                       .kind = kit::WindowKind::Main,
                       .title = s.CTITLE2,
                       .rect = {s.VBLEFT, s.VBTOP, s.VBWIDTH, s.VBHEIGHT},
                       .font = {"Arial", s.FONT1},
                       .icon = "1MAIN_ICO",
                       .onInit = FOPENACTIVEX,
                       .onRelease = TO_EXIT,
                       .onSize = ADJUST});
    kit::setMainMenu(kWindow, {{kit::cp("Печать"),
                                {{.name = "Menu_print",
                                  .caption = kit::cp("Быстрая печать"),
                                  .action = [] { FPRINT(false); }},
                                 {.name = "Menu_preview",
                                  .caption = kit::cp("С предварительным просмотром"),
                                  .action = [] { FPRINT(true); }}}}});
    // The menu bar grew the window: the stored geometry is the outer one.
    kit::setWindowRect(kWindow, {s.VBLEFT, s.VBTOP, s.VBWIDTH, s.VBHEIGHT});
    kit::addHotKey(kWindow, "Ctrl+X", [] { FACTION(11); });
    kit::addHotKey(kWindow, "Ctrl+C", [] { FACTION(12); });
    kit::addHotKey(kWindow, "Ctrl+V", [] { FACTION(13); });
}

kit::Rect clientRect() {
    const QWidget* client = g_view ? g_view->parentWidget() : nullptr;
    if (!client) return {};
    return {0, 0, client->width(), client->height()};
}

}  // namespace

State& state() {
    static State s;
    return s;
}

void ONLYONEINSTANCE(const kit::Text& title) {
    if (kit::activateWindowTitled(title)) kit::releaseAllWindows(0);
}

void MAIN(const std::optional<kit::Text>& title) {
    kit::Routine r("MAIN");
    State& s = state();
    s.ISDISK = os::freeSpace(".");
    if (!title || title->empty()) return;
    s.CTITLE2 = *title;
    ONLYONEINSTANCE(s.CTITLE2);
    setFolders();
    // Read before the lock tries: the next card may be written meanwhile.
    g_card = CardSnapshot::take(s.SHOWFILE);
    kit::setReleaseHook([] { table::WorkAreas::instance().closeAll(); });
    if (s.ISDISK > 0) readSharedGeometry();
    defineViewerWindow();
    kit::activateWindow(kWindow);
}

void FOPENACTIVEX() {
    kit::Routine r("FOPENACTIVEX");
    auto* view = new CardView(g_card ? std::move(*g_card) : CardSnapshot{});
    g_card.reset();
    g_view = view;
    kit::addWidget(kWindow, kBrowser, {0, 0, 1, 1}, view);
    kit::setControlRect(kWindow, kBrowser, clientRect());
    QObject::connect(view, &QWebEngineView::titleChanged, view, [] { TITLECHANGE(); });
    view->showCard();
}

void TITLECHANGE() {}

void ADJUST() {
    if (!g_view) return;
    kit::setControlRect(kWindow, kBrowser, clientRect());
}

void FPRINT(bool preview) {
    kit::Routine r("FPRINT");
    if (!g_view) return;
    QWidget* parent = kit::windowWidget(kWindow);
    if (preview) {
        previewCard(*g_view, parent);
    } else {
        printCard(*g_view, parent);
    }
}

void FACTION(int command) {
    if (!g_view) return;
    switch (command) {
        case 11:
            g_view->triggerPageAction(QWebEnginePage::Cut);
            break;
        case 12:
            g_view->triggerPageAction(QWebEnginePage::Copy);
            break;
        case 13:
            g_view->triggerPageAction(QWebEnginePage::Paste);
            break;
        default:
            break;
    }
}

void TO_EXIT() {
    kit::Routine r("TO_EXIT");
    if (state().ISDISK > 0) {
        if (table::Table* bs = geometryTable()) {
            // Here a minimised window keeps its position; on Windows it
            // reports about -32000, which is never written. Same outcome.
            if (!kit::isMinimized(kWindow)) {
                const kit::Rect w = kit::windowRect(kWindow);
                writeGeometry(*bs, {w.y, w.x, w.width, w.height}, lockPause());
            }
        }
    }
    FCLOSEACTIVEX();
}

void FCLOSEACTIVEX() {
    // Closed in the middle of a print: the process ends with the window, and
    // the view goes with it.
    if (printing()) return;
    delete g_view.data();
}

}  // namespace docview
