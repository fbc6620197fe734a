/*
 * Cuts the subset by issue. It walks the document table and counts how many listed codes occur in
 * each record's F51_1, then appends that many copies of the record and of its same-numbered
 * upper-case twin to the subset tables. Both appenders are built before the walk, so a subset
 * table with other fields is refused before anything is written. Each pair's record counts are
 * written only once both records are in place.
 */
#include "create/core/issue_subset.h"

#include <string_view>

#include "create/core/record_append.h"

namespace create {
namespace {

using table::Status;
using table::StatusCode;

// How many codes of the list occur in the text.
int occurrences(std::string_view text, const std::vector<std::string>& codes) {
    // Counts each list entry separately, so a code listed twice counts twice.
    int n = 0;
    for (const std::string& code : codes) {
        // The empty-code test matters because find of an empty string succeeds at position 0 in
        // any text, which would make an empty code match every record.
        if (!code.empty() && text.find(code) != std::string_view::npos) ++n;
    }
    return n;
}

}  // namespace

table::Result<std::uint32_t> copyIssueSubset(table::Table& documents, table::Table& upper,
                                             table::Table& subsetDocuments,
                                             table::Table& subsetUpper,
                                             const std::vector<std::string>& codes) {
    auto document = RecordAppender::makeWhole(documents, subsetDocuments);
    if (!document) return document.status();
    auto twin = RecordAppender::makeWhole(upper, subsetUpper);
    if (!twin) return twin.status();
    const int ipc = documents.fieldIndex("F51_1");
    if (ipc < 0) {
        return Status::error(StatusCode::InvalidArgument, documents.path() + ": no field F51_1");
    }
    std::uint32_t copies = 0;
    std::string firstIpc;
    Status s = documents.goTop();
    for (; s && !documents.eof(); s = documents.skip(1)) {
        if (Status r = documents.readRaw(ipc, firstIpc); !r) return r;
        const int matches = occurrences(firstIpc, codes);
        if (matches == 0) continue;
        if (Status r = document->read(documents); !r) return r;
        // The twin is taken by record number rather than by upper's own skip, so hiding deleted
        // records in upper cannot shift the pairing.
        upper.goTo(documents.recNo());
        if (Status r = twin->read(upper); !r) return r;
        for (int i = 0; i < matches; ++i) {
            // With CountWrite::Later, neither count is written until both records of the pair are
            // appended.
            Status r = document->appendRead(subsetDocuments, table::CountWrite::Later);
            if (r) r = twin->appendRead(subsetUpper, table::CountWrite::Later);
            if (r) r = subsetDocuments.writeCount();
            if (r) r = subsetUpper.writeCount();
            if (!r) return r;
            ++copies;
        }
    }
    // The loop also ends when a skip fails, and that failure is carried in s.
    if (!s) return s;
    return copies;
}

}  // namespace create
