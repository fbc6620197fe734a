/*
 * Marks deleted the documents that a deletion step selects, together with their upper-case twins.
 * The field indices are resolved once up front. Then every record is read by number and tested
 * against either the eight text fields or F19.
 */
#include "create/core/document_selection.h"

#include <array>
#include <string>
#include <vector>

#include "create/core/pair_pack.h"
#include "create/core/scan_support.h"

namespace create {
namespace {

// The eight text fields that must all be blank for a document to count as empty.
constexpr std::array<std::string_view, 8> kTexts = {"F54",  "F57",  "EN54", "EN57",
                                                    "DE54", "DE57", "FR54", "FR57"};

// Resolves the field names to indices. The error names the first field the table lacks.
table::Result<std::vector<int>> fieldsOf(const table::Table& t, Selection what) {
    std::vector<int> fields;
    auto add = [&](std::string_view name) {
        const int index = t.fieldIndex(name);
        if (index >= 0) fields.push_back(index);
        return index >= 0;
    };
    if (what == Selection::CountrySG) {
        if (add("F19")) return fields;
        return table::Status::error(table::StatusCode::InvalidArgument,
                                    t.path() + ": no field F19");
    }
    for (std::string_view name : kTexts)
        if (!add(name))
            return table::Status::error(table::StatusCode::InvalidArgument,
                                        t.path() + ": no field " + std::string(name));
    return fields;
}

}  // namespace

table::Result<bool> markSelected(table::Table& documents, table::Table& upper, Selection what) {
    const auto fields = fieldsOf(documents, what);
    if (!fields) return fields.status();
    bool any = false;
    std::string value;
    // recordCount is read again on every pass of the loop.
    for (std::uint32_t n = 1; n <= documents.recordCount(); ++n) {
        documents.goTo(n);
        bool selected = true;
        for (const int field : *fields) {
            if (const table::Status s = documents.readRaw(field, value); !s) return s;
            // F19 is compared as read, without trimming. For an empty document the loop stops at
            // the first text field that is not blank.
            selected = what == Selection::CountrySG ? value == "SG" : trimBlanks(value).empty();
            if (!selected) break;
        }
        if (!selected) continue;
        any = true;
        // An error here stops the loop, and the pairs already marked stay marked.
        if (const table::Status s = markPairDeleted(documents, upper, n); !s) return s;
    }
    return any;
}

}  // namespace create
