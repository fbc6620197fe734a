// Building the collection's eleven signature index files from base.db1 and
// base.db2: the step "Создание индексов hsx".
#pragma once

namespace create {

// Handler of Button_a12: opens base.db1 (area 1, MAINBASE) and base.db2
// (area 2, RUSBASE) and shows the operation window; closes every table when it
// has been closed. A missing table ends the program through the error handler.
void TO_INDEX_2();

// The worker: builds the eleven files in order, with a 5-second wait after
// each, and shows "Индексация завершена.".
void PR_INDEX2();

}  // namespace create
