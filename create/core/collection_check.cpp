#include "create/core/collection_check.h"

#include "collection/files.h"
#include "create/core/collection_marks.h"
#include "create/core/document_pair.h"
#include "hsx/whole.h"
#include "platform/os/files.h"
#include "platform/table/table.h"
#include "platform/text/codepage.h"

namespace create {

namespace files = collection::files;

table::Result<std::optional<std::string>> collectionProblem() {
    using Problem = std::optional<std::string>;
    if (!os::fileExists(std::string(files::kDocumentTable))) {
        // The rest of a collection without it: a rename killed before it
        // moved base.db1, or a removal half done.
        for (const std::string_view other : {files::kUpperCaseTable, files::kDocumentMemo})
            if (os::fileExists(std::string(other)))
                return Problem(text::utf8ToCp1251("Файл base.db1 не найден."));
        return Problem();
    }
    if (auto unfinished = unfinishedStep()) return unfinished;
    auto documents = table::Table::open(std::string(files::kDocumentTable));
    if (!documents) return documents.status();
    if (!os::fileExists(std::string(files::kUpperCaseTable)))
        return Problem(text::utf8ToCp1251("Файл base.db2 не найден."));
    auto upper = table::Table::open(std::string(files::kUpperCaseTable));
    if (!upper) return upper.status();
    if (auto mismatch = pairMismatch(**documents, **upper)) return mismatch;

    const std::uint32_t records = (*documents)->recordCount();
    std::string missing, unfit;
    for (const std::string_view index : files::kIndexSet) {
        const hsx::IndexFit fit = hsx::checkIndex(std::string(index), records).fit;
        if (fit == hsx::IndexFit::Whole) continue;
        std::string& list = fit == hsx::IndexFit::Missing ? missing : unfit;
        list += (list.empty() ? "" : ", ") + std::string(index);
    }
    std::string problem;
    if (!missing.empty()) problem = text::utf8ToCp1251("Не найдены индексы: ") + missing + ".";
    if (!unfit.empty())
        problem += (problem.empty() ? "" : "\r\n") +
                   text::utf8ToCp1251("Индексы не соответствуют базе данных: ") + unfit + ".";
    if (problem.empty()) return Problem();
    return Problem(problem);
}

}  // namespace create
