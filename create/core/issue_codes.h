// The builder's built-in issues: each of the 114 issues and the IPC code
// prefixes that make it up, as mpk.dbf receives them when it is created.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace create {

struct BuiltInIssue {
    const char* issue;  // three digits, "001" to "114"
    const char* codes;  // the issue's codes in row order, separated by one blank
};

// The 114 issues in issue order.
std::span<const BuiltInIssue> builtInIssues();

// One row of mpk.dbf.
struct IssueCodeRow {
    std::string issue;
    std::string code;
};

// The 313 rows of a new mpk.dbf: issue by issue, each issue's codes in order.
std::vector<IssueCodeRow> builtInIssueCodeRows();

}  // namespace create
