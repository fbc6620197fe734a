#include "create/pair_check.h"

#include <string>

#include "create/core/document_pair.h"
#include "create/refusal.h"
#include "create/step_check.h"
#include "platform/kit/kit.h"

namespace create {

bool pairIsWhole(const table::Table& documents, const table::Table& upper) {
    const auto mismatch = pairMismatch(documents, upper);
    if (!mismatch) return true;
    refuse(*mismatch);
    return false;
}

std::optional<PairReadiness> collectionPairReady(table::Table& documents, table::Table& upper,
                                                 PairStep step, const StepSources& held) {
    const auto readiness = readyCollectionPair(documents, upper, step, held);
    check(readiness.status());
    if (!readiness->restored.empty()) kit::msgInfo(readiness->restored);
    if (!readiness->ready()) {
        refuse(readiness->refusal);
        return std::nullopt;
    }
    return *readiness;
}

bool pairReady(table::Table& documents, table::Table& upper) {
    return collectionPairReady(documents, upper, PairStep::Other).has_value();
}

std::unique_ptr<table::Table> openForCheck(std::string_view file) {
    auto t = table::Table::open(std::string(file));
    check(t.status());
    return std::move(*t);
}

}  // namespace create
