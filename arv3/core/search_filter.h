// The filters: one per field, each thinning the result set in memory by the
// copies taken when the candidates were accepted. INDIVIDUAL true caps it.
#pragma once

#include "arv3/core/search_run.h"

namespace arv3 {

// Offers the text to the field's history list (also when empty); an empty
// field then leaves the result set as it is. Otherwise keeps, in order, the
// entries whose copy contains the upper-cased text (text fields) or begins
// with the text as typed (number, country, kind code, IPC), stopping once a
// capped filter has kept as many as the cap; the kept entries become the
// result set.
void filterResult(SearchRun& run, SearchField f, bool INDIVIDUAL);

void PLUSNUMBER(SearchRun& run);                    // 11, never capped
void PLUSMPK(SearchRun& run, bool INDIVIDUAL);      // 51
void PLUSZAGOL(SearchRun& run, bool INDIVIDUAL);    // 54
void PLUSREFEN(SearchRun& run, bool INDIVIDUAL);    // 57en
void PLUSZAGEN(SearchRun& run, bool INDIVIDUAL);    // 54en
void PLUSAUTOR(SearchRun& run, bool INDIVIDUAL);    // 72
void PLUSZAYAV(SearchRun& run, bool INDIVIDUAL);    // 71
void PLUSCOUNTRY(SearchRun& run, bool INDIVIDUAL);  // 19
void PLUSKOD(SearchRun& run, bool INDIVIDUAL);      // 13
void PLUSREFER(SearchRun& run, bool INDIVIDUAL);    // 57

}  // namespace arv3
