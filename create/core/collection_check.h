// Whether the collection in the current folder is whole enough to be stamped
// for delivery: no step left unfinished, its document pair and the index files
// built over it.
#pragma once

#include <optional>
#include <string>

#include "platform/table/status.h"

namespace create {

// Nothing when the current folder holds none of base.db1, base.db2 and
// base.fpt, or a base.db1 that no merge or copy left unfinished
// (unfinishedStep), whose twin base.db2 holds as many records and whose eleven
// index files are all whole over base.db1's records. Otherwise the text of a
// stop box (code page 1251): a missing base.db1 beside the others, the
// unfinished step, the pair check's text, a missing base.db2, "Не найдены
// индексы: " with the index files that are missing and "Индексы не
// соответствуют базе данных: " with those cut or built over another count. Changes nothing. Fails
// with the table's error when base.db1 or base.db2 exists but cannot be opened.
table::Result<std::optional<std::string>> collectionProblem();

}  // namespace create
