// The lead searches: one per field, each walking the field's index file and
// accepting candidates by the field's test. INDIVIDUAL true caps the phase.
#pragma once

#include "arv3/core/search_run.h"

namespace arv3 {

// Opens the field's index file in BASEDIR (read-only, exclusive, 10 KB
// buffer), sets the search text, and for every candidate record in ascending
// order positions the document table (and the upper-case table for 57, 54, 72
// and 71) and appends it to the result set when accepted: by the substring
// test for the coded fields and for a strict text field, otherwise always. A
// capped phase stops once the result count reaches the cap. An index that
// cannot be opened yields no candidates; a candidate beyond the table's last
// record names no document and is passed over. A table failure is left in
// run.error and ends the phase.
void leadSearch(SearchRun& run, SearchField f, bool INDIVIDUAL);

void VFGREFER2(SearchRun& run, bool INDIVIDUAL);    // 57
void VFGZAGOL2(SearchRun& run, bool INDIVIDUAL);    // 54
void VFGREF2EN(SearchRun& run, bool INDIVIDUAL);    // 57en
void VFGZAG2EN(SearchRun& run, bool INDIVIDUAL);    // 54en
void VFGAUTOR2(SearchRun& run, bool INDIVIDUAL);    // 72
void VFGZAYAV2(SearchRun& run, bool INDIVIDUAL);    // 71
void VFGCOUNTRY2(SearchRun& run, bool INDIVIDUAL);  // 19
void VFGKOD2(SearchRun& run, bool INDIVIDUAL);      // 13
void VFGNUMBER2(SearchRun& run);                    // 11, always capped
void VFGMPK2(SearchRun& run, bool INDIVIDUAL);      // 51

}  // namespace arv3
