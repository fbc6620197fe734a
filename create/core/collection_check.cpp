#include "create/core/collection_check.h"

#include "collection/files.h"
#include "create/core/document_pair.h"
#include "hsx/whole.h"
#include "platform/os/files.h"
#include "platform/table/table.h"
#include "platform/text/codepage.h"

namespace create {

namespace files = collection::files;

table::Result<std::optional<std::string>> collectionProblem() {
    using Problem = std::optional<std::string>;
    if (!os::fileExists(std::string(files::kDocumentTable))) return Problem();
    auto documents = table::Table::open(std::string(files::kDocumentTable));
    if (!documents) return documents.status();
    if (!os::fileExists(std::string(files::kUpperCaseTable)))
        return Problem(text::utf8ToCp1251("Файл base.db2 не найден."));
    auto upper = table::Table::open(std::string(files::kUpperCaseTable));
    if (!upper) return upper.status();
    if (auto dropped = dropHalfPair(**documents, **upper); !dropped) return dropped;
    if (auto mismatch = pairMismatch(**documents, **upper)) return mismatch;

    const std::uint32_t records = (*documents)->recordCount();
    std::string unfit;
    bool anyPresent = false;
    for (const std::string_view index : files::kIndexSet) {
        const hsx::IndexFit fit = hsx::checkIndex(std::string(index), records).fit;
        anyPresent = anyPresent || fit != hsx::IndexFit::Missing;
        if (fit != hsx::IndexFit::Whole) unfit += (unfit.empty() ? "" : ", ") + std::string(index);
    }
    if (!anyPresent || unfit.empty()) return Problem();
    return Problem(text::utf8ToCp1251("Индексы не соответствуют базе данных: ") + unfit + ".");
}

}  // namespace create
