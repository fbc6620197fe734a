#include "create/clean_up.h"

#include "create/button_handlers.h"
#include "create/collection_pair.h"
#include "create/core/document_selection.h"
#include "create/file_removal.h"
#include "create/pair_check.h"
#include "create/step_check.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace create {
namespace {

void deleteSelected(Selection what, const char* noneFound) {
    const CollectionPair pair = openCollectionPair();
    if (pairReady(pair.documents, pair.upper)) {
        const auto selected = markSelected(pair.documents, pair.upper, what);
        check(selected.status());
        // Indexes over the old record numbers would list other documents.
        if (packCollectionPair(pair) > 0) DEL_HSX();
        kit::msgInfo(kit::cp(*selected ? "Записи удалены." : noneFound));
    }
    table::WorkAreas::instance().closeAll();
}

}  // namespace

void DELZERO() {
    kit::Routine r("DELZERO");
    deleteSelected(Selection::EmptyDocuments, "Пустые записи не найдены.");
}

void DEL_SG() {
    kit::Routine r("DEL_SG");
    deleteSelected(Selection::CountrySG, "Записи SG не найдены.");
}

void DEL_PACK() {
    kit::Routine r("DEL_PACK");
    // Refused before its box says it starts, not after.
    const CollectionPair pair = openCollectionPair();
    if (!pairReady(pair.documents, pair.upper)) {
        table::WorkAreas::instance().closeAll();
        return;
    }
    kit::msgInfo(kit::cp("Запустить."));
    packCollectionPair(pair);
    table::WorkAreas::instance().closeAll();
    DEL_HSX();
    kit::msgInfo(kit::cp("Окончательно удалено.\r\nНеобходимо заново создать индексные файлы!"));
}

namespace {
const bool boundEmpty = bindButton("Button_b05", DELZERO);
const bool boundCountry = bindButton("Button_b06", DEL_SG);
const bool boundPack = bindButton("Button_a16", DEL_PACK);
}  // namespace

}  // namespace create
