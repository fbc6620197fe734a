// Merging the subset or merge pair into the collection: "Объединение баз - 1"
// appends base2.db1 to base.db1, "Объединение баз - 2" base2.db2 to base.db2.
// Source records are appended unmarked, in record order; while deleted records
// are hidden, the first merge passes over those marked deleted, and the second
// appends the twins of exactly the records the first took, as its journal
// says, whatever the hiding and the marks of base2.db2 in its own run. Each
// merge keeps the merge journal (collection_marks.h) while it appends, so that
// a merge killed midway is rolled back by the next step that checks the pair,
// and the first leaves the journal's "between" stage that the second takes
// the pair in.
#pragma once

namespace create {

// Handler of Button_b02: opens base2.db1 (area 2, alias table) at its first
// record and base.db1 (area 1, MAINBASE), resets the progress counters and
// shows the operation window "Добавить"; closes every table when it has been
// closed. A table that cannot be opened ends the program through the error
// handler. Before the window: a subset cut that did not finish, or a missing
// base2.db2 (its twins could never follow), get a stop box; base2.db1 and
// base2.db2 must hold as many records (pairIsWhole), and the collection's pair
// must be ready (pairReady), each twin opened for the check alone. A refusal
// shows no window.
void ADD_BASE();

// Handler of Button_b03: the same with base2.db2 and base.db2. The source
// pair is checked as above; the collection's pair must stand as the first
// merge leaves it (PairStep::SecondMerge), base2.db2 must hold as many records
// as base2.db1 held for the first merge, and without the first merge's
// journal there must be nothing to append.
void ADD_BASE2();

// The workers: append what the merge takes, counting rows, then "Всего строк
// N. Импорт файла закончен."; a second press appends nothing more.
void PROC_TO_ADDBASE();
void PROC_TO_ADDBASE2();

}  // namespace create
