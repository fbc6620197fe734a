#include "create/document_copy.h"

#include <string>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/collection_marks.h"
#include "create/core/source_take.h"
#include "create/core/utf8_copy.h"
#include "create/operation_window.h"
#include "create/pair_check.h"
#include "create/progress.h"
#include "create/state.h"
#include "create/step_check.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace create {
namespace {

constexpr int kStagingArea = 1;
constexpr const char* kStagingAlias = "MAINBASE";
constexpr const char* kDocumentsAlias = "BASE2";
constexpr const char* kUpperAlias = "BASE3";

void openOrFail(int area, std::string_view file, const char* alias) {
    const table::Status s = table::WorkAreas::instance().use(area, std::string(file), alias);
    if (!s) kit::runtimeError(kit::cp(s.message()));
}

void openTables(const char* title, const char* caption, void (*worker)()) {
    progressReset(true);
    openOrFail(3, collection::files::kUpperCaseTable, kUpperAlias);
    openOrFail(2, collection::files::kDocumentTable, kDocumentsAlias);
    openOrFail(kStagingArea, collection::files::kStagingTable, kStagingAlias);
    auto& areas = table::WorkAreas::instance();
    // A copy killed midway starts over here, from the counts on its mark.
    table::Table* staging = areas.current();
    if (!collectionPairReady(*areas.byAlias(kDocumentsAlias), *areas.byAlias(kUpperAlias),
                             PairStep::Copy, {.staging = staging})) {
        areas.closeAll();
        return;
    }
    state().SHOW4 = staging->recordCount();
    staging->goTo(1);
    showOperationWindow({.title = kit::cp(title),
                         .width = 600,
                         .height = 200,
                         .button = {20, 20, 300, 40},
                         .caption = kit::cp(caption),
                         .worker = worker,
                         .labelY = 100});
}

void copyAll(bool convertNames, const char* closingWords) {
    auto& areas = table::WorkAreas::instance();
    table::Table* staging = areas.byAlias(kStagingAlias);
    table::Table* documents = areas.byAlias(kDocumentsAlias);
    table::Table* upper = areas.byAlias(kUpperAlias);
    if (staging && documents && upper) {
        auto copier = DocumentCopier::make(*staging, *documents, *upper, convertNames);
        if (!copier) kit::runtimeError(kit::cp(copier.status().message()));
        // The walk from record 1, worked out first for the mark, which keeps
        // it until every copied record is on disk: a copy killed or stopped by
        // a failure before then is known as unfinished, and what it appended
        // can be told from sp1.dbf.
        auto take = takeOf(*staging, WalkStart::RecordOne);
        check(take.status());
        const bool marked = take->taken() > 0;
        if (marked) check(startCopy(documents->recordCount(), upper->recordCount(), *take));
        for (std::uint32_t n = take->next(0); n != 0; n = take->next(n)) {
            staging->goTo(n);
            check(copier->copy(*staging, *documents, *upper));
            progressRow(true);
        }
        if (marked) {
            check(documents->commit());
            check(upper->commit());
            check(finishCopy());
        }
    }
    progressDone(kit::cp(closingWords));
    areas.closeAll();
}

}  // namespace

void TO_UTF8() {
    kit::Routine routine("TO_UTF8");
    openTables("Перекодировка в utf8", " Запуск процесса перекодировки ", PROC_TO_UTF);
}

void PROC_TO_UTF() {
    kit::Routine routine("PROC_TO_UTF");
    copyAll(true, ". Перекодировка завершена.");
}

void TOBASE() {
    kit::Routine routine("TOBASE");
    openTables("Копирование данных в рабочие базы.", " Запуск процесса копирования ", PROC_TO_CW);
}

void PROC_TO_CW() {
    kit::Routine routine("PROC_TO_CW");
    copyAll(false, ". Копирование завершено.");
}

namespace {
const bool bound = bindButton("Button_a05", TO_UTF8);
}  // namespace

}  // namespace create
