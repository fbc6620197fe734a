#include "arv3/viewers.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "arv3/viewer_title.h"
#include "platform/kit/instance/title_registry.h"
#include "platform/kit/text.h"
#include "platform/os/program_start.h"

namespace arv3 {
namespace {

constexpr auto kViewerStartWait = std::chrono::seconds(5);
constexpr auto kViewerPoll = std::chrono::milliseconds(20);

// Window title (UTF-8) and process of the viewer started last and not yet
// seen up.
std::string g_starting;
os::StartedProgram g_startingProcess;
std::vector<std::string> g_kept;

std::string titleKey(const std::string& argument) {
    return kit::utf8(viewerTitle(argument));
}

}  // namespace

bool CLOSEIT(const std::string& CLOSEDOC) {
    const std::string key = titleKey(CLOSEDOC);
    if (key.empty() || !kit::titleExists(key)) return false;
    return kit::sendTitleRequest(key, kit::TitleRequest::Close);
}

bool startViewer(const std::string& programFolder, const std::string& argument) {
    const std::string title = titleKey(argument);
    const auto started = os::startWatchedProgram(programFolder, kViewerProgram, {title},
                                                 {.showWithoutActivating = true});
    g_starting = started ? title : std::string();
    g_startingProcess = started.value;
    return started.ok();
}

void awaitStartedViewer() {
    if (g_starting.empty()) return;
    const auto until = std::chrono::steady_clock::now() + kViewerStartWait;
    // A viewer that ended (one that raised an earlier viewer of its document,
    // or failed) will read nothing more.
    while (!kit::titleExists(g_starting) && os::programRunning(g_startingProcess) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kViewerPoll);
    g_starting.clear();
}

void rememberKeptViewer(const std::string& argument) {
    if (std::find(g_kept.begin(), g_kept.end(), argument) == g_kept.end())
        g_kept.push_back(argument);
}

const std::vector<std::string>& keptViewers() {
    return g_kept;
}

}  // namespace arv3
