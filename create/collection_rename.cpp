#include "create/collection_rename.h"

#include "create/button_handlers.h"
#include "create/core/collection_marks.h"
#include "create/core/subset_move.h"
#include "create/file_removal.h"
#include "create/refusal.h"
#include "platform/kit/kit.h"
#include "platform/os/status.h"
#include "platform/table/work_areas.h"

namespace create {

namespace {
constexpr const char* kNotDone = " Шаг «base2 -> base» не выполнен.";
}  // namespace

void BASE2TOBASE() {
    kit::Routine r("BASE2TOBASE");
    // The builder's own opens must not hold the files.
    table::WorkAreas::instance().closeAll();
    if (subsetCutUnfinished()) {
        refuse(subsetCutUnfinishedText() + kit::cp(kNotDone));
        return;
    }
    // The indexes and marks of the collection these tables replace go before
    // the move: after it they would be taken for the new tables'.
    const SubsetMove move = moveSubsetToCollection([] {
        DEL_HSX();
        const table::Status s = dropPairMarks();
        return s ? os::Status::success() : os::Status::failure(s.message());
    });
    using Outcome = SubsetMove::Outcome;
    if (move.outcome == Outcome::Moved) return;
    const char* why = move.outcome == Outcome::SourceMissing  ? " не найден."
                      : move.outcome == Outcome::TargetExists ? " уже существует."
                      : move.outcome == Outcome::InUse ? " занят другой программой."
                                                       : " не удалось переименовать.";
    std::string text = kit::cp("Файл ") + move.file + kit::cp(why) + kit::cp(kNotDone);
    if (!move.reason.empty()) text += "\r\n" + kit::cp(move.reason);
    refuse(text);
}

namespace {
const bool bound = bindButton("Button_b17", BASE2TOBASE);
}  // namespace

}  // namespace create
