// Subsets by issue: the operator ticks issues in the check list of win_1 and
// gets base2.db1 and base2.db2 holding the documents of those issues.
// Button_b13 runs VYPUSK.
#pragma once

#include <string>
#include <vector>

namespace create {

// Makes the folder "temp" of the program folder when it is missing (a stop
// box when it cannot be made, and nothing else happens), creates vyp.dbf and
// mpk.dbf there when missing (mpk.dbf filled by AA_MPK), opens vyp.dbf in
// area 9 as VYP with every row unticked (the 114 rows appended to an empty
// table) and shows win_1. While win_1 is open it only brings it to the front.
void VYPUSK();

// Opens mpk.dbf in area 8 as MPK, appends the 313 built-in rows and closes
// every open table.
void AA_MPK();

// Action of "Создание базы": the ticked issues' codes (CREATEVYP2), then the
// subset (CREATEVYP3).
void CREATEVYP1();

// Appends to `codes` the codes of one issue (its number as text without
// leading blanks), reopening mpk.dbf in area 8.
void CREATEVYP2(const std::string& issue, std::vector<std::string>& codes);

// Replaces base2.db1 and base2.db2 by the documents of base.db1 (with their
// twins in base.db2) that contain a code of the list, once per code, and shows
// "Найдено " with the number of copies. A collection pair that is not ready
// (pairReady): a stop box, and nothing is replaced. The subset cut's mark
// (collection_marks.h) stands beside the pair until both tables are on disk.
void CREATEVYP3(const std::vector<std::string>& codes);

}  // namespace create
