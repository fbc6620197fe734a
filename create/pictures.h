// The picture steps of the builder: starting the picture export tool
// (Button_a06), renaming its files from exchange.idx (Button_a07) or
// patent-office PNG files (Button_b07), and loading the pictures into the
// document table (Button_a08). Names are resolved in one listing of the
// current folder taken at each run's start.
#pragma once

namespace create {

// Writes the picture tool out of the resources when no "picture.exe" exists
// in the current folder, then starts it by its path in the program folder,
// without waiting; a start that fails shows the stop box "Не удалось
// запустить программу выгрузки картинок picture.".
void IMPORT_12();

// Resource 1001 written whole to TEKDIR + "picture.exe", executable; the
// outcome is not checked.
void EXEUP();

// Operation windows "Переименование рисунков" whose start buttons run
// PROC_TO_RENAME and TO_RENAME2, with the counters reset.
void DRAW1_0();
void DRAW2_0();

// The renames from exchange.idx and of the PNG files, with "Обрабатывается
// файл N" after each line or file and the summary "Всего переименовано файлов
// N" and its closing words; lines passed over for a name that is not plain
// add " Пропущено: N.".
void PROC_TO_RENAME();
void TO_RENAME2();

// Operation window "Добавление рисунков" whose start button runs PROC_TO_ADD.
void DRAW3_0();

// Loads the pictures into base.db1 (area 1, MAINBASE, exclusive) with
// "Обрабатывается строка N" after each record and "Всего добавлено файлов N.
// Добавление завершено." (" Пропущено: N." for records passed over), then
// closes all tables. A base.db1 that cannot be opened goes to the error
// handler; one whose pair with base.db2 (opened beside it for the check) is
// not ready gets the pair check's stop box (pairReady), and nothing is
// loaded.
void PROC_TO_ADD();

}  // namespace create
