// Stand-in for the document viewer in the search program's scenarios: a
// window titled by its argument. It appends to "viewers.log" in its current
// folder what it was started for, whether it took the focus, whether the card
// page it read names its document, and its close; on request the open viewer
// list as it found it, or an end at once.
#include <QCoreApplication>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/kit/instance/title_registry.h"
#include "platform/kit/kit.h"
#include "platform/os/files.h"
#include "platform/table/lock_retry.h"
#include "platform/table/table.h"

namespace {

std::string g_title;  // UTF-8

void note(const std::string& line) {
    std::ofstream("viewers.log", std::ios::app) << line << '\n';
}

// The number is the last word of the title ("RU 2001001").
bool pageNames(const std::string& title) {
    const std::string number = title.substr(title.rfind(' ') + 1);
    const auto page = os::readFile("index.html");
    return page.ok() && page.value.find(number) != std::string::npos;
}

// STANDIN_VIEWER_PLACE="top left width height": written into browser.set at
// start, as a viewer closed earlier would have left it.
void writePlace() {
    const char* place = std::getenv("STANDIN_VIEWER_PLACE");
    if (!place) return;
    auto bs = table::Table::open("browser.set", {table::Share::Shared, table::Access::ReadWrite});
    if (!bs || !table::lockWithRetry(**bs)) return;
    std::istringstream in(place);
    for (const char* field : {"B_TOP", "B_LEFT", "B_WIDTH", "B_HEIGHT"}) {
        double value = 0;
        in >> value;
        (void)(*bs)->setNumber(field, value);
    }
    (void)(*bs)->unlock();
}

// STANDIN_LOG_LIST: the NAME of every row of doc.set, read from the file that
// the search program holds open.
void noteList() {
    if (!std::getenv("STANDIN_LOG_LIST")) return;
    const auto file = os::readFile("doc.set");
    const std::string& b = file.value;
    if (!file.ok() || b.size() < 12) return;
    auto word = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(b[at]) |
                                        static_cast<unsigned char>(b[at + 1]) << 8);
    };
    const std::size_t count = word(4), header = word(8), length = word(10);
    std::string line = "listed";
    for (std::size_t n = 0; n < count && header + (n + 1) * length <= b.size(); ++n) {
        std::string name = b.substr(header + n * length + 1, length - 1);
        name.erase(name.find_last_not_of(' ') + 1);
        line += (n == 0 ? " " : ",") + name;
    }
    note(line);
}

void MAIN(const QStringList& args) {
    if (args.size() < 2) return;
    const std::string cpTitle = kit::fromQt(args.at(1));
    g_title = kit::utf8(cpTitle);
    const char* quiet = std::getenv("KIT_SHOW_NO_ACTIVATE");
    note("start " + g_title + (quiet && std::string(quiet) == "1" ? " quiet" : " active"));
    noteList();
    // A viewer that fails at start: it ends before reading anything.
    if (std::getenv("STANDIN_EXIT_AT_ONCE")) return;
    if (kit::titleExists(g_title)) {
        kit::sendTitleRequest(g_title, kit::TitleRequest::Activate);
        note("raised " + g_title);
        return;
    }
    // A slow start: the search program may write the next card meanwhile.
    if (const char* delay = std::getenv("STANDIN_READ_DELAY_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    writePlace();
    note(std::string(pageNames(g_title) ? "card " : "other card ") + g_title);
    kit::defineWindow(
        {.name = "Win_arv1", .kind = kit::WindowKind::Main, .title = cpTitle, .onRelease = [] {
             note("closed " + g_title);
         }});
    kit::activateWindow("Win_arv1");
}

}  // namespace

int main(int argc, char** argv) {
    // The search program's scenario is not this program's.
    ::unsetenv("KIT_SCENARIO");
    ::unsetenv("KIT_SCENARIO_OUT");
    kit::Application app(argc, argv, /*takeMutex=*/false);
    const QStringList args = QCoreApplication::arguments();
    return app.run([&] { MAIN(args); });
}
