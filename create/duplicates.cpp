#include "create/duplicates.h"

#include <ctime>
#include <random>
#include <string>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/collection_pair.h"
#include "create/core/duplicate_scan.h"
#include "create/core/number_order_finder.h"
#include "create/file_removal.h"
#include "create/operation_window.h"
#include "create/pair_check.h"
#include "create/progress.h"
#include "create/refusal.h"
#include "create/state.h"
#include "create/step_check.h"
#include "platform/kit/kit.h"
#include "platform/os/file_names.h"
#include "platform/os/files.h"
#include "platform/table/work_areas.h"

namespace create {
namespace {

namespace files = collection::files;

// The state of one duplicate window and its runs.
struct DuplicateWindow {
    int NPARFORDEL = kDuplicateSearch;
    std::string CNUMBER;
};
DuplicateWindow dubl;

void showDuplicateWindow(const char* title, const char* caption) {
    progressReset(false);
    showOperationWindow({.title = kit::cp(title),
                         .width = 600,
                         .height = 200,
                         .button = {20, 20, 300, 40},
                         .caption = kit::cp(caption),
                         .worker = TO_DUBL2,
                         .labelY = 100});
}

void writeListing(const std::string& text) {
    if (const os::Status s = os::writeFile("double.txt", text); !s)
        kit::runtimeError(kit::cp(s.message()));
}

void finishRemoval(const CollectionPair& pair) {
    const auto deleted = deleteMarkedDuplicates(pair.documents, pair.upper);
    check(deleted.status());
    if (!*deleted) {
        kit::msgExclamation(kit::cp("Дубли не обнаружены."));
        return;
    }
    packCollectionPair(pair);
    DEL_HSX();
    kit::msgExclamation(
        kit::cp("Удаление дублей окончено.\r\nНеобходимо заново создать индексные файлы!"));
}

}  // namespace

void S_DUBL2() {
    kit::Routine r("S_DUBL2");
    dubl.NPARFORDEL = kDuplicateSearch;
    showDuplicateWindow("Поиск дублей", " Начать поиск дублей ");
}

void DEL_DUBL2() {
    kit::Routine r("DEL_DUBL2");
    dubl.NPARFORDEL = kDuplicateRemoval;
    dubl.CNUMBER.clear();
    showDuplicateWindow("Удаление дублей", " Начать удаление дублей ");
}

void TO_DUBL2() {
    kit::Routine r("TO_DUBL2");
    auto& areas = table::WorkAreas::instance();
    const CollectionPair pair = openCollectionPair();
    const bool removal = dubl.NPARFORDEL == kDuplicateRemoval;
    if (!pairReady(pair.documents, pair.upper)) {
        areas.closeAll();
        return;
    }
    hsx::Snapshot index;
    const int loaded = index.load(os::resolvePath(std::string(files::kIndexF11)));
    // Without a fitting index every record would seem to have no duplicate.
    if (!numberIndexFits(loaded, index, pair.documents)) {
        areas.closeAll();
        refuse(
            kit::cp("Индекс i11.hsx не соответствует base.db1. "
                    "Постройте индексы заново: нажмите «Создание индексов hsx»."));
        return;
    }
    auto scan = DuplicateScan::make(pair.documents, index, dubl.NPARFORDEL, dubl.CNUMBER);
    check(scan.status());
    const std::uint32_t count = pair.documents.recordCount();
    for (std::uint32_t NRECNO = 1;; ++NRECNO) {
        progressText(kit::cp("Обрабатывается строка ") + std::to_string(NRECNO));
        if (NRECNO > count) break;
        check(scan->scan(NRECNO));
        if (NRECNO % 50 == 0) pumpMessages();
    }
    if (removal) {
        finishRemoval(pair);
    } else {
        writeListing(scan->CDOUBLE());
        kit::msgExclamation(kit::cp("Поиск дублей окончен."), " ");
    }
    areas.closeAll();
}

void S_DUBL() {
    kit::Routine r("S_DUBL");
    const std::time_t now = std::time(nullptr);
    const std::string marker = runMarker(std::random_device{}(), *std::localtime(&now));
    auto& areas = table::WorkAreas::instance();
    check(areas.use(1, std::string(files::kDocumentTable), "MAINBASE"));
    const auto found = findFirstPair(*areas.current(), marker);
    check(found.status());
    if (*found) {
        // Stops at the first pair, leaving the table open.
        if (const os::Status s = os::writeFile((*found)->file, (*found)->text); !s)
            kit::runtimeError(kit::cp(s.message()));
        return;
    }
    areas.closeAll();
    kit::msgInfo(kit::cp("Поиск дублей окончен."));
}

namespace {
const bool boundSearch = bindButton("Button_a15", S_DUBL2);
const bool boundRemoval = bindButton("Button_a13", DEL_DUBL2);
}  // namespace

}  // namespace create
