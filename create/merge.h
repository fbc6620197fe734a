// Merging the subset or merge pair into the collection: "Объединение баз - 1"
// appends base2.db1 to base.db1, "Объединение баз - 2" base2.db2 to base.db2.
// Every source record is appended with its deletion mark, in record order,
// whether or not deleted records are hidden, so that the two merges keep the
// pairing of a paired source.
#pragma once

namespace create {

// Handler of Button_b02: opens base2.db1 (area 2, alias table) at its first
// record and base.db1 (area 1, MAINBASE), resets the progress counters and
// shows the operation window "Добавить"; closes every table when it has been
// closed. A table that cannot be opened ends the program through the error
// handler. Before the window, both pairs are checked, each twin opened for the
// check alone: base2.db1 with base2.db2 and base.db1 with base.db2 (pairReady);
// a mismatch gets the stop box, and no window.
void ADD_BASE();

// Handler of Button_b03: the same with base2.db2 and base.db2. The source
// pair is checked as above; the collection's pair must stand as the first
// merge leaves it, base.db1 holding the records of base.db2 and base2.db2
// (pairAwaitsTwins), no half pair dropped.
void ADD_BASE2();

// The workers: append from the source's current record to its end, counting
// rows, then "Всего строк N. Импорт файла закончен.".
void PROC_TO_ADDBASE();
void PROC_TO_ADDBASE2();

}  // namespace create
