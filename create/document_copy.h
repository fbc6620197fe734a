// Filling the collection from the staging table: every staging record becomes
// one document record of base.db1 (title, abstract, applicants and inventors
// in UTF-8) and one upper-case record of base.db2. Button_a05 runs TO_UTF8.
#pragma once

namespace create {

// Opens base.db2 (area 3, BASE3), base.db1 (area 2, BASE2) and sp1.dbf (area
// 1, MAINBASE), stands the staging table on record 1 and shows the operation
// window whose worker is PROC_TO_UTF; returns when the window is closed. A
// table that cannot be opened goes to the error handler. A copy that did not
// finish (its mark, collection_marks.h) is rolled back first, with a box;
// otherwise a pair that is not ready gets the pair check's stop box, and no
// window.
void TO_UTF8();

// Copies from the current staging record to the end, appending to both
// targets, with progress, under the copy's mark; then closes all tables. Without an open staging
// table it appends nothing and shows the end text with the same total.
void PROC_TO_UTF();

// The same copy with F71 and F72 left in code page 1251. Offered by no control.
void TOBASE();
void PROC_TO_CW();

}  // namespace create
