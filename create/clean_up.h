// Removing documents from the collection: "Удаление пустых записей",
// "Удаление Сингапура" and "Упаковать удаленные". Each packs base.db1 and
// base.db2 as one (packPair) and changes nothing when the pair is not ready
// (pairReady: a stop box).
#pragma once

namespace create {

// Handler of Button_b05: marks every document without title and abstract in
// any of the four languages (and its twin), packs the pair, erases the index
// files when the pack removed a record, and reports "Записи удалены." or
// "Пустые записи не найдены.".
void DELZERO();

// Handler of Button_b06: the same for the documents whose F19 is "SG";
// "Записи SG не найдены." when there is none.
void DEL_SG();

// Handler of Button_a16: once the pair is ready, shows "Запустить.", packs
// the pair, erases the index files and reports "Окончательно удалено." with
// the request to build them anew.
void DEL_PACK();

}  // namespace create
