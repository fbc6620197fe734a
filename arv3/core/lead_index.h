// The lead index of a search checked against the open collection before it is
// read: an index cut short, built over another number of documents or missing
// would answer wrongly or not at all, without a word.
#pragma once

#include <optional>

#include "arv3/core/search.h"

namespace arv3 {

// The stop box naming the index file of the lead field `lead` and what is
// wrong with it (hsx::checkIndex against the document table's record count);
// nothing when the index fits, or when the document table is not open (the
// search reports that itself).
std::optional<SearchBox> leadIndexBox(SearchField lead, const SearchCriteria& criteria,
                                      const SearchContext& context);

}  // namespace arv3
