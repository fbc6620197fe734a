#include "create/indexing.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/index_build.h"
#include "create/operation_window.h"
#include "create/pair_check.h"
#include "create/progress.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace create {

namespace files = collection::files;

namespace {

std::chrono::milliseconds indexWait() {
    // Test seam: the product never sets it.
    if (const char* ms = std::getenv("CREATE_TEST_INDEX_WAIT_MS"))
        return std::chrono::milliseconds(std::strtol(ms, nullptr, 10));
    return std::chrono::seconds(5);
}

}  // namespace

void PR_INDEX2() {
    kit::Routine r("PR_INDEX2");
    auto& areas = table::WorkAreas::instance();
    areas.select(1);
    const IndexHooks hooks{
        .pump = pumpMessages,
        .addFailed = {},
        .beforeClose = [] { std::this_thread::sleep_for(indexWait()); },
    };
    std::vector<std::string_view> failed;
    for (const IndexDef& def : kIndexDefs) {
        if (def.area != areas.selected()) areas.select(def.area);
        progressText(kit::cp("Идет построение индекса по ") + std::string(def.label) + "...");
        table::Table* t = areas.current();
        // A table held by another program was not opened; nothing is touched.
        if (!t)
            kit::runtimeError(
                std::string(def.area == 1 ? files::kDocumentTable : files::kUpperCaseTable) +
                ": the table is not open");
        IndexHooks withMessage = hooks;
        withMessage.addFailed = [&def](std::uint32_t recNo) {
            kit::msgExclamation(std::string(def.label) + kit::cp(". Ошибка добавления записи ") +
                                    std::to_string(recNo) + "!",
                                " ");
        };
        const auto built = buildIndex(def, *t, withMessage);
        if (!built) kit::runtimeError(kit::cp(built.status().message()));
        if (!built->whole) failed.push_back(def.file);
    }
    progressText(failed.empty() ? kit::cp("Индексация завершена.") : indexFailureText(failed));
}

std::string indexFailureText(const std::vector<std::string_view>& files) {
    std::string names;
    for (const std::string_view f : files) names += (names.empty() ? "" : ", ") + std::string(f);
    return kit::cp("Индексация не завершена, не построены: ") + names + ".";
}

void TO_INDEX_2() {
    kit::Routine r("TO_INDEX_2");
    auto& areas = table::WorkAreas::instance();
    const std::pair<std::string_view, std::string_view> tables[] = {
        {files::kDocumentTable, "MAINBASE"}, {files::kUpperCaseTable, "RUSBASE"}};
    int area = 1;
    for (auto [file, alias] : tables) {
        areas.select(area);
        const table::Status s = areas.use(area, std::string(file), alias);
        // A table another program holds stays unopened without a message; the
        // run stops when it reaches it.
        if (!s && s.code() != table::StatusCode::SharingViolation)
            kit::runtimeError(kit::cp(s.message()));
        ++area;
    }
    table::Table* documents = areas.at(1);
    table::Table* upper = areas.at(2);
    if (documents && upper && !pairReady(*documents, *upper)) {
        areas.closeAll();
        return;
    }
    progressReset(false);
    showOperationWindow({.title = kit::cp("Индексирование"),
                         .width = 400,
                         .height = 200,
                         .button = {20, 20, 200, 30},
                         .caption = kit::cp(" Индексировать "),
                         .worker = PR_INDEX2,
                         .labelY = 100});
    areas.closeAll();
}

namespace {
const bool bound = bindButton("Button_a12", TO_INDEX_2);
}  // namespace

}  // namespace create
