// The documents that the builder's deletion steps remove from the collection.
#pragma once

#include "platform/table/table.h"

namespace create {

enum class Selection {
    // All eight of F54, F57, EN54, EN57, DE54, DE57, FR54, FR57 blank; the
    // fourth language (L4_54, L4_57) is not looked at.
    EmptyDocuments,
    // F19 exactly "SG" ("sg" is another code).
    CountrySG,
};

// Visits every record of `documents` by number, marks each selected one and
// its twin in `upper` deleted (markPairDeleted), and says whether any was
// selected. Records marked before stay marked. Stops at the first error of the
// table engine (a missing field is one).
table::Result<bool> markSelected(table::Table& documents, table::Table& upper, Selection what);

}  // namespace create
