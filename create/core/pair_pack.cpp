/*
 * Brings the deletion marks of the document table and its upper-case twin into step, record by
 * record, before packing both in one call.
 */
#include "create/core/pair_pack.h"

#include "create/core/document_pair.h"

namespace create {

table::Status markPairDeleted(table::Table& documents, table::Table& upper, std::uint32_t n) {
    documents.goTo(n);
    upper.goTo(n);
    table::Status s = documents.setDeleted(true);
    // The upper table is marked only if marking the document table succeeded, and the first
    // failure is returned.
    if (s) s = upper.setDeleted(true);
    return s;
}

table::Result<std::uint32_t> packPair(table::Table& documents, table::Table& upper) {
    if (const auto mismatch = pairMismatch(documents, upper))
        return table::Status::error(
            table::StatusCode::InvalidArgument,
            documents.path() + ", " + upper.path() + ": the record counts differ");
    const std::uint32_t count = documents.recordCount();
    std::uint32_t marked = 0;
    for (std::uint32_t n = 1; n <= count; ++n) {
        documents.goTo(n);
        upper.goTo(n);
        const auto a = documents.deleted();
        if (!a) return a.status();
        const auto b = upper.deleted();
        if (!b) return b.status();
        // A mark in only one table is copied to the other, so both packs remove the same records
        // and the counts stay equal.
        if (*a != *b) {
            const table::Status s = *a ? upper.setDeleted(true) : documents.setDeleted(true);
            if (!s) return s;
        }
        // Each record deleted in either table counts once, which equals what each table loses in
        // the pack.
        if (*a || *b) ++marked;
    }
    table::Table* both[] = {&documents, &upper};
    if (const table::Status s = table::Table::packTogether(both); !s) return s;
    return marked;
}

}  // namespace create
