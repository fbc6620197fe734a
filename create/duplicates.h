// Duplicate documents found through the number index i11.hsx: "Поиск дублей"
// lists every pair of records with the same number and country in
// "double.txt"; "Автоматическое удаление полных дублей" removes the records
// that equal an earlier one in every compared field, with their twins.
#pragma once

namespace create {

// Handler of Button_a15: the window "Поиск дублей" (NPARFORDEL 1).
void S_DUBL2();

// Handler of Button_a13: the window "Удаление дублей" (NPARFORDEL 2, CNUMBER
// emptied; it keeps its value from one run to the next in the window).
void DEL_DUBL2();

// The start button's action: opens the pair, scans every record of base.db1
// with VFGNUMBER2, then writes "double.txt" or deletes the marked records
// (packing the pair and erasing the index files). A number index that is
// missing or of another record count than base.db1 stops it with a box before
// anything is written; so do unequal counts of the pair, checked first
// (pairReady).
void TO_DUBL2();

// The older finder, offered by no window: the first pair of records with the
// same F11 in "<start record>.txt", or "Поиск дублей окончен.".
void S_DUBL();

}  // namespace create
