/*
 * Reads the document table's grid rows one record at a time through one EntryReader, stamps each
 * row with its record number, and cuts rows down to the three cells an export takes.
 */
#include "arv3/core/document_rows.h"

#include "arv3/core/search.h"
#include "arv3/core/search_result_set.h"

namespace arv3 {

table::Status readDocumentRows(table::Table& documents, int count, std::vector<ResultRow>& rows) {
    rows.clear();
    auto reader = EntryReader::prepare(documents, {});
    if (!reader) return reader.status();
    // A zero or negative count reserves nothing, and the loop below then reads no record.
    rows.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    ResultEntry entry;
    for (int n = 1; n <= count; ++n) {
        documents.goTo(static_cast<std::uint32_t>(n));
        if (documents.eof()) break;
        if (auto st = reader->read(entry); !st) return st;
        ResultRow row = resultRowOf(entry);
        row.record = static_cast<std::uint32_t>(n);
        rows.push_back(std::move(row));
    }
    return table::Status::ok();
}

std::vector<ExportRow> exportRowsOf(const std::vector<ResultRow>& rows) {
    std::vector<ExportRow> out;
    out.reserve(rows.size());
    for (const ResultRow& r : rows) out.push_back({r.ipc, r.number, r.kind});
    return out;
}

}  // namespace arv3
