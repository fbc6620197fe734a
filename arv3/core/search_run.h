// The working state of one search, shared by the lead searches and filters.
#pragma once

#include <string>
#include <vector>

#include "arv3/core/search.h"
#include "arv3/core/search_cache.h"
#include "arv3/core/search_result_set.h"
#include "platform/table/status.h"
#include "platform/table/table.h"

namespace arv3 {

struct SearchRun {
    const SearchCriteria& criteria;
    SearchHistory& history;
    std::string BASEDIR;
    table::Table& documents;
    table::Table* upperCase;  // may be absent when no phase reads it
    int cap = 0;              // 0 or below: no limit
    SearchCache& cache;       // attached to documents and upperCase
    EntryReader reader;
    ResultSet AVREM_1;  // result set
    ResultSet AVREM_2;  // kept set
    std::vector<ComboRefresh> combos;
    table::Status error;  // the first table failure; ends the search
    // The filters whose index narrows the lead's candidates (search_candidates.h).
    std::vector<SearchField> narrowing{};

    // True when a capped phase holding `count` entries must stop.
    bool capReached(bool INDIVIDUAL, std::size_t count) const {
        return INDIVIDUAL && cap >= 1 && count >= static_cast<std::size_t>(cap);
    }
};

// Offers the field's search text to its history list (when it has one) and
// notes the combo box to refresh when the list grew.
void offerSearchText(SearchRun& run, SearchField f);

}  // namespace arv3
