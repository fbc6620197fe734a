// Cutting a subset collection by issue: every document whose first IPC code
// (F51_1) contains a code of the list is copied, with its upper-case twin,
// into the subset tables base2.db1 and base2.db2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/table/table.h"

namespace create {

// Walks `documents` from its top with the table layer's skip (records hidden
// as deleted take no part) and, for every code of `codes` in list order that
// occurs anywhere in the record's F51_1 (case-sensitive; an empty code occurs
// nowhere), appends to `subsetDocuments` a copy of the record, every field and
// its memo included, and to `subsetUpper` a copy of the record with the same
// number in `upper`. A record containing two codes, or a code listed twice, is
// copied twice. The copies carry no deletion mark (a record marked deleted is
// copied unmarked while deleted records are not hidden).
//
// Each pair is appended as two whole records whose counts are written only
// after both records are in place, so that a process that dies midway leaves
// both tables with the same count. The subset tables need the fields of their
// sources (name, type and width; any order), else InvalidArgument before
// anything is written. The caller checks that `documents` and `upper` hold
// as many records. Returns the number of copies appended; stops at the first
// failure of the table engine.
table::Result<std::uint32_t> copyIssueSubset(table::Table& documents, table::Table& upper,
                                             table::Table& subsetDocuments,
                                             table::Table& subsetUpper,
                                             const std::vector<std::string>& codes);

}  // namespace create
