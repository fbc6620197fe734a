#include "create/collection_pair.h"

#include <string>

#include "collection/files.h"
#include "create/core/pair_pack.h"
#include "create/step_check.h"
#include "platform/kit/kit.h"
#include "platform/table/work_areas.h"

namespace create {

namespace files = collection::files;

CollectionPair openCollectionPair() {
    auto& areas = table::WorkAreas::instance();
    areas.closeAll();
    const std::pair<int, std::string_view> order[] = {{2, files::kUpperCaseTable},
                                                      {1, files::kDocumentTable}};
    for (auto [area, file] : order) {
        check(areas.use(area, std::string(file), area == 1 ? "MAINBASE" : "RUSBASE"));
    }
    return {*areas.at(1), *areas.at(2)};
}

std::uint32_t packCollectionPair(const CollectionPair& pair) {
    const auto removed = packPair(pair.documents, pair.upper);
    check(removed.status());
    return *removed;
}

}  // namespace create
