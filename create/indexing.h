// Building the collection's eleven signature index files from base.db1 and
// base.db2: the step "Создание индексов hsx".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace create {

// Handler of Button_a12: opens base.db1 (area 1, MAINBASE) and base.db2
// (area 2, RUSBASE) and shows the operation window; closes every table when it
// has been closed. A missing table ends the program through the error handler;
// a pair whose counts differ gets the pair check's stop box and no window.
void TO_INDEX_2();

// The worker: builds the eleven files in order, with a 5-second wait after
// each, and shows "Индексация завершена.", or indexFailureText() when a file
// could not be built (it then keeps its old contents, if any).
void PR_INDEX2();

// "Индексация не завершена, не построены: " and the files, comma-separated.
std::string indexFailureText(const std::vector<std::string_view>& files);

}  // namespace create
