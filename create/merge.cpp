#include "create/merge.h"

#include <optional>
#include <string>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/collection_marks.h"
#include "create/core/record_append.h"
#include "create/core/source_take.h"
#include "create/operation_window.h"
#include "create/pair_check.h"
#include "create/progress.h"
#include "create/refusal.h"
#include "create/step_check.h"
#include "platform/kit/kit.h"
#include "platform/os/files.h"
#include "platform/table/work_areas.h"

namespace create {
namespace {

namespace files = collection::files;

constexpr const char* kSourceAlias = "table";
constexpr const char* kTargetAlias = "MAINBASE";

// The merge of the open window: what the second merge takes, as its check
// settled it; and whether its appends are done.
struct MergePlan {
    std::optional<SourceTake> take;
    bool done = false;
};
MergePlan plan;

bool sourceCutWhole() {
    if (!subsetCutUnfinished()) return true;
    refuse(subsetCutUnfinishedText());
    return false;
}

bool firstMergeReady(table::Table& source, table::Table& target) {
    if (!os::fileExists(std::string(files::kSubsetUpperCaseTable))) {
        refuse(
            kit::cp("Файл base2.db2 не найден: записям base2.db1 не будет пары в base.db2. Шаг "
                    "«Объединение баз - 1» не выполнен."));
        return false;
    }
    return pairIsWhole(source, *openForCheck(files::kSubsetUpperCaseTable)) &&
           collectionPairReady(target, *openForCheck(files::kUpperCaseTable), PairStep::Other,
                               {.subsetDocuments = &source});
}

bool secondMergeReady(table::Table& source, table::Table& target) {
    if (!pairIsWhole(*openForCheck(files::kSubsetDocumentTable), source)) return false;
    const auto ready = collectionPairReady(*openForCheck(files::kDocumentTable), target,
                                           PairStep::SecondMerge, {.subsetUpper = &source});
    if (!ready) return false;
    plan.take = ready->take;
    return true;
}

void openMerge(std::string_view source, std::string_view target, void (*worker)()) {
    // A cut killed before it made its tables leaves the mark alone.
    if (!sourceCutWhole()) return;
    auto& areas = table::WorkAreas::instance();
    check(areas.use(2, std::string(source), kSourceAlias));
    check(areas.use(1, std::string(target), kTargetAlias));
    table::Table& from = *areas.byAlias(kSourceAlias);
    table::Table& to = *areas.byAlias(kTargetAlias);
    plan = {};
    const bool first = source == files::kSubsetDocumentTable;
    if (!(first ? firstMergeReady(from, to) : secondMergeReady(from, to))) {
        areas.closeAll();
        return;
    }
    // After the checks, which may have moved the source; its first live record.
    check(from.goTop());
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

// The journal keeps the counts the merge starts from until its appends are
// on disk; `other` is the pair's table the merge does not append to.
void mergeAll(std::span<const std::string_view> fields, bool first) {
    auto& areas = table::WorkAreas::instance();
    table::Table* source = areas.byAlias(kSourceAlias);
    table::Table* target = areas.byAlias(kTargetAlias);
    if (source && target && !plan.done && (first || plan.take)) {
        plan.done = true;
        // The first merge takes what its walk reaches now; the second what
        // its check settled.
        SourceTake take;
        if (first) {
            auto walked = takeOf(*source);
            check(walked.status());
            take = std::move(*walked);
        } else {
            take = *plan.take;
        }
        const std::uint32_t other =
            openForCheck(first ? files::kUpperCaseTable : files::kDocumentTable)->recordCount();
        if (take.taken() > 0) {
            auto appender = RecordAppender::make(*source, *target, fields);
            check(appender.status());
            const std::uint32_t before = target->recordCount();
            check(first ? startFirstMerge(before, other, take)
                        : startSecondMerge(other, before, take));
            // By number: a record is read whatever its deletion mark.
            for (std::uint32_t n = take.next(0); n != 0; n = take.next(n)) {
                source->goTo(n);
                check(appender->append(*source, *target));
                progressRow();
            }
            check(target->commit());
        }
        // Also a first merge that took nothing leaves its take to the second.
        check(first ? finishFirstMerge(target->recordCount(), other, take) : finishSecondMerge());
        source->goTo(0);  // at its end, as after a walk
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
    mergeAll(kMergedDocumentFields, true);
}

void PROC_TO_ADDBASE2() {
    kit::Routine r("PROC_TO_ADDBASE2");
    mergeAll(kMergedUpperCaseFields, false);
}

namespace {
const bool boundFirst = bindButton("Button_b02", ADD_BASE);
const bool boundSecond = bindButton("Button_b03", ADD_BASE2);
}  // namespace

}  // namespace create
