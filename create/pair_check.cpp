#include "create/pair_check.h"

#include <string>

#include "create/core/document_pair.h"
#include "create/step_check.h"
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

bool pairAwaitsTwins(const table::Table& documents, const table::Table& upper,
                     const table::Table& sourceUpper) {
    const auto mismatch = mergeMismatch(documents, upper, sourceUpper);
    if (!mismatch) return true;
    kit::msgStop(*mismatch);
    return false;
}

std::unique_ptr<table::Table> openForCheck(std::string_view file) {
    auto t = table::Table::open(std::string(file));
    check(t.status());
    return std::move(*t);
}

}  // namespace create
