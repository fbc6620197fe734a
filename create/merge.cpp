#include "create/merge.h"

#include <string>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/record_append.h"
#include "create/operation_window.h"
#include "create/pair_check.h"
#include "create/progress.h"
#include "create/step_check.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace create {
namespace {

namespace files = collection::files;

constexpr const char* kSourceAlias = "table";
constexpr const char* kTargetAlias = "MAINBASE";

// The first merge appends documents to a whole pair; the second appends their
// twins to the collection's pair that the first has left ahead by the source's
// count. Either takes only a whole source pair.
bool pairsReady(bool first) {
    auto& areas = table::WorkAreas::instance();
    table::Table& source = *areas.byAlias(kSourceAlias);
    table::Table& target = *areas.byAlias(kTargetAlias);
    if (first) {
        return pairReady(source, *openForCheck(files::kSubsetUpperCaseTable)) &&
               pairReady(target, *openForCheck(files::kUpperCaseTable));
    }
    return pairReady(*openForCheck(files::kSubsetDocumentTable), source) &&
           pairAwaitsTwins(*openForCheck(files::kDocumentTable), target, source);
}

void openMerge(std::string_view source, std::string_view target, void (*worker)()) {
    auto& areas = table::WorkAreas::instance();
    check(areas.use(2, std::string(source), kSourceAlias));
    check(areas.use(1, std::string(target), kTargetAlias));
    if (!pairsReady(source == files::kSubsetDocumentTable)) {
        areas.closeAll();
        return;
    }
    // After the check, which may have dropped a half pair and moved the source.
    areas.byAlias(kSourceAlias)->goTo(1);
    progressReset(true);
    showOperationWindow({.title = kit::cp("Добавить"),
                         .width = 400,
                         .height = 500,
                         .button = {20, 20, 200, 30},
                         .caption = kit::cp(" Объединить базы "),
                         .worker = worker,
                         .labelY = 300});
    areas.closeAll();
}

void mergeAll(std::span<const std::string_view> fields) {
    auto& areas = table::WorkAreas::instance();
    table::Table* source = areas.byAlias(kSourceAlias);
    table::Table* target = areas.byAlias(kTargetAlias);
    if (source && target) {
        auto appender = RecordAppender::make(*source, *target, fields);
        check(appender.status());
        // By number: a deleted record is appended, marked, even while deleted
        // records are hidden, or the second merge would pair other records.
        while (!source->eof()) {
            check(appender->append(*source, *target));
            source->goTo(source->recNo() + 1);
            progressRow();
        }
    }
    progressDone(kit::cp(". Импорт файла закончен."));
}

}  // namespace

void ADD_BASE() {
    kit::Routine r("ADD_BASE");
    openMerge(files::kSubsetDocumentTable, files::kDocumentTable, PROC_TO_ADDBASE);
}

void ADD_BASE2() {
    kit::Routine r("ADD_BASE2");
    openMerge(files::kSubsetUpperCaseTable, files::kUpperCaseTable, PROC_TO_ADDBASE2);
}

void PROC_TO_ADDBASE() {
    kit::Routine r("PROC_TO_ADDBASE");
    mergeAll(kMergedDocumentFields);
}

void PROC_TO_ADDBASE2() {
    kit::Routine r("PROC_TO_ADDBASE2");
    mergeAll(kMergedUpperCaseFields);
}

namespace {
const bool boundFirst = bindButton("Button_b02", ADD_BASE);
const bool boundSecond = bindButton("Button_b03", ADD_BASE2);
}  // namespace

}  // namespace create
