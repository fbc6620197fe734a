// Garbled accented letters in applicant and inventor names (F71, F72): checked
// and repaired in the staging table sp1.dbf ("Проверка диакритов",
// "Исправление диакритов") and in the collection's base.db1 ("... в готовой
// базе"). Each step closes all tables, walks its table from record 1 and ends
// with an information box; a table that is missing or held by another program
// gets a stop box naming it, and nothing is changed. base.db1 is walked only
// when base.db2, opened beside it for the check, holds as many records and no
// step left the pair unfinished (pairReady); otherwise the pair check's stop
// box.
#pragma once

namespace create {

// Handler of Button_a03: an alert per garbled letter of each name, "Дальше" or
// "Отмена" (which ends the walk).
void FOUND_MUD();
// Handler of Button_a04: every garbled letter replaced by its reference.
void CORR_MUD();
// Handler of Button_b10: a box per garbled letter in its UTF-8 form.
void FOUND2MUD();
// Handler of Button_b11: the repair in base.db1.
void CORR2MUD();

// The field routines, on the current record of the table open as MAINBASE.
// MUD1_* return false when the operator cancelled.
bool MUD1_71();
bool MUD1_72();
void CORR1_71();
void CORR1_72();
void MUD2_71();
void MUD2_72();
void CORR2_71();
void CORR2_72();

}  // namespace create
