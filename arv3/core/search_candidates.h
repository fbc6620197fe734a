// The candidate documents of a search, as bits over the records (bit
// (n - 1) % 64 of word (n - 1) / 64 for record n): those the lead field's
// index file yields, narrowed by the index files of filters that drop only
// documents their filter would drop anyway, so that no record is read for a
// document some index already rules out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "arv3/core/search.h"
#include "hsx/signature.h"

namespace arv3 {

// Opens an index file for one phase of a search as the search opens every
// one: read-only, exclusive, with a buffer of 10 KB. The handle, or HS_OPEN's
// code.
int openSearchIndex(const std::string& path);

// The filters whose index may narrow the lead's candidates: the filled fields
// after the lead whose index holds every document their filter keeps (number,
// country, kind code and first IPC, the English title and abstract; not the
// title, applicants and authors, whose filters compare the document table's
// text while their indexes hold the upper-case table's, which the name repair
// leaves as it was), in filter order, up to the first phase the cap limits: a
// capped phase keeps the first documents it accepts, so every phase before it
// must see them all. None when the lead is capped (`cap` 1 or more).
std::vector<SearchField> narrowingFilters(const std::vector<SearchPhase>& phases,
                                          const SearchCriteria& criteria, int cap);

// What every document that filter `f` keeps for `text` holds in the filter's
// index: for each pair of the text's bytes (as the filter compares them), the
// pairs of stored bytes that give it.
hsx::PairGroups filterPairs(SearchField f, const std::string& text);

// Clears in `bits` the documents that the index file of filter `f` in BASEDIR
// shows the filter would drop; leaves them as they are when the file does not
// fit the collection of `records` documents or cannot be opened.
void narrowByFilter(const std::string& BASEDIR, SearchField f, const SearchCriteria& criteria,
                    std::uint32_t records, std::vector<std::uint64_t>& bits);

}  // namespace arv3
