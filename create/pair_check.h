// The pair checks of the steps that read or write base.db1 and base.db2, or
// the subset pair base2.db1 and base2.db2.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "create/core/collection_marks.h"
#include "platform/table/table.h"

namespace create {

// True when both tables hold the same number of records; otherwise shows the
// stop box naming both counts and returns false: the step then changes nothing.
bool pairIsWhole(const table::Table& documents, const table::Table& upper);

// readyCollectionPair over the collection's pair with its boxes: the
// information box of what a killed step's mark undid, then the stop box of a
// refusal. `held`: the source tables the step holds open. What the check
// found (for the second merge: what it is to append), or nothing when the
// step is refused. An engine error goes to the error handler.
std::optional<PairReadiness> collectionPairReady(table::Table& documents, table::Table& upper,
                                                 PairStep step, const StepSources& held = {});

// collectionPairReady for a step that takes only a whole pair.
bool pairReady(table::Table& documents, table::Table& upper);

// Opens `file`, the other half of a pair of which a step holds one table,
// exclusively for the check alone; the caller drops it after the check. A
// table that cannot be opened (missing, held by another program) ends the
// program through the error handler, as the step's own opens do.
std::unique_ptr<table::Table> openForCheck(std::string_view file);

}  // namespace create
