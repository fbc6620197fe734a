// The full list of every document: the grid rows of the document table read
// in record order, as the start-up list (CREATEMATRIX) and the all-documents
// button (TO_ALL) show it.
#pragma once

#include <vector>

#include "arv3/core/search_criteria.h"
#include "platform/table/status.h"
#include "platform/table/table.h"

namespace arv3 {

// The rows of records 1 to `count` of `documents`, in record order (records
// marked deleted included). Fails as the table's reads do; `rows` then holds
// the rows read before the failure.
table::Status readDocumentRows(table::Table& documents, int count, std::vector<ResultRow>& rows);

// The first three cells of each row.
std::vector<ExportRow> exportRowsOf(const std::vector<ResultRow>& rows);

}  // namespace arv3
