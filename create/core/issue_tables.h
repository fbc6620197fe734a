// The two small tables of the issue selection, kept in the sub-folder "temp"
// of the program folder: the check list vyp.dbf (IssueEntry, one row per
// issue) and the issue-to-code table mpk.dbf (IssueCodeEntry, one row per
// issue and code).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/field.h"
#include "platform/table/table.h"

namespace create {

inline constexpr std::string_view kIssueListFile = "vyp.dbf";
inline constexpr std::string_view kIssueCodeFile = "mpk.dbf";
inline constexpr int kIssueCount = 114;

// IssueEntry: ID (auto-increment integer: 1 for the first row appended), INFO
// (character 15, the row's label) and TO_W (logical, ticked).
const table::Structure& issueEntryStructure();

// IssueCodeEntry: VYP (character 15, the issue as three digits) and MPK
// (character 18, an IPC code prefix without blanks).
const table::Structure& issueCodeEntryStructure();

// The label of the issue row `id` (code page 1251): "Выпуск   1." to
// "Выпуск   112.", then "ЗЕТРАН   113." and "Г_СЛ     114.".
std::string issueLabel(std::int32_t id);

// Appends the 114 unticked rows of a new check list, each labelled after the
// ID the table gives it.
table::Status fillIssueList(table::Table& list);

// Clears the tick of every record (deleted ones included), writes the table
// to disk and stands it at its top.
table::Status clearTicks(table::Table& list);

// The IDs of the ticked rows, in record order (the table layer's skip, so
// rows hidden as deleted take no part).
table::Result<std::vector<std::int32_t>> tickedIssues(table::Table& list);

// Appends 313 rows: the built-in issues and their codes, in order.
table::Status fillIssueCodes(table::Table& codes);

// Appends to `out`, in table order, the MPK (without surrounding blanks) of
// every row whose VYP begins with `issue` padded with "0" to three
// characters. Blank codes are left out: they would match every document.
table::Status appendIssueCodes(table::Table& codes, std::string_view issue,
                               std::vector<std::string>& out);

}  // namespace create
