#include "create/pair_check.h"

#include "create/core/document_pair.h"
#include "platform/kit/kit.h"

namespace create {

bool pairIsWhole(const table::Table& documents, const table::Table& upper) {
    const auto mismatch = pairMismatch(documents, upper);
    if (!mismatch) return true;
    kit::msgStop(*mismatch);
    return false;
}

bool pairReady(table::Table& documents, table::Table& upper) {
    (void)dropHalfPair(documents, upper);
    return pairIsWhole(documents, upper);
}

}  // namespace create
