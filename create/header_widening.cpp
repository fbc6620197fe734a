/*
 * Rebuilds the collection header through the scratch table base2.set and puts the result in the
 * place of base.set; the bound flag registers the routine as the Button_b19 handler during static
 * initialisation. All work areas are closed before the rebuild and again before its outcome is
 * read. That outcome selects either a stop box that leaves the header alone or the replacement.
 */
#include "create/header_widening.h"

#include <string>

#include "collection/files.h"
#include "create/button_handlers.h"
#include "create/core/header_rebuild.h"
#include "create/refusal.h"
#include "create/step_check.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace create {

namespace {
constexpr std::string_view kScratchHeader = "base2.set";
}  // namespace

void TMP_INCUT() {
    kit::Routine r("TMP_INCUT");
    auto& areas = table::WorkAreas::instance();
    areas.closeAll();
    const std::string header(collection::files::kCollectionHeader);
    check(areas.use(1, header, "base1"));
    areas.select(2);
    const auto rebuilt = rebuildHeader(*areas.at(1), std::string(kScratchHeader));
    // Every area is closed before the status is checked, so even a failed rebuild leaves no table
    // held open when check() ends the run.
    areas.closeAll();
    check(rebuilt.status());
    if (*rebuilt == HeaderRebuild::FieldsMissing) {
        refuse(
            kit::cp("В таблице base.set нет полей NAME, B_COUNT, L_ISLB, NV, NAME2. "
                    "Заголовок оставлен как есть."));
    } else if (*rebuilt == HeaderRebuild::NoRecord) {
        refuse(kit::cp("В таблице base.set нет записи. Заголовок оставлен как есть."));
    } else {
        check(replaceHeader(std::string(kScratchHeader), header));
    }
}

namespace {
// The flag is never read; the initialisation exists only to register the handler.
const bool bound = bindButton("Button_b19", TMP_INCUT);
}  // namespace

}  // namespace create
