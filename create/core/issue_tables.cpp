/*
 * Defines the layouts of the issue check list and the issue-to-code table, and the routines that
 * fill and read them. fillIssueList labels each appended row after the ID the table assigns it.
 * tickedIssues reads the TO_W flags and clearTicks resets them. fillIssueCodes writes the built-in
 * rows, and appendIssueCodes gathers one issue's codes by prefix match on VYP.
 */
#include "create/core/issue_tables.h"

#include "create/core/issue_codes.h"
#include "create/core/scan_support.h"
#include "create/core/text_routines.h"
#include "platform/text/codepage.h"

namespace create {
namespace {

using table::FieldType;
using table::Status;

// Issues 113 and 114 carry a word of their own instead of "Выпуск".
std::string labelWord(std::int32_t id) {
    // Every word is six characters long ("Г_СЛ" is padded with two blanks), so the numbers of all
    // labels start in the same column.
    if (id == 113) return "ЗЕТРАН";
    if (id == 114) return "Г_СЛ  ";
    return "Выпуск";
}

}  // namespace

const table::Structure& issueEntryStructure() {
    static const table::Structure s = {
        {.name = "ID", .type = FieldType::Integer, .width = 4, .autoIncrement = true},
        {.name = "INFO", .type = FieldType::Character, .width = 15},
        {.name = "TO_W", .type = FieldType::Logical, .width = 1},
    };
    return s;
}

const table::Structure& issueCodeEntryStructure() {
    static const table::Structure s = {
        {.name = "VYP", .type = FieldType::Character, .width = 15},
        {.name = "MPK", .type = FieldType::Character, .width = 18},
    };
    return s;
}

std::string issueLabel(std::int32_t id) {
    // For id 5 this gives "Выпуск   5."; the longest label, for id 112, is 13 characters and fits
    // INFO's width of 15.
    return text::utf8ToCp1251(labelWord(id) + "   " + std::to_string(id) + ".");
}

Status fillIssueList(table::Table& list) {
    for (int row = 0; row < kIssueCount; ++row) {
        // ID is read back after the append because the table assigns it as an auto-increment
        // value; the label follows that ID, not the loop counter.
        if (Status s = list.append(); !s) return s;
        auto id = list.getInteger("ID");
        if (!id) return id.status();
        if (Status s = list.setString("INFO", issueLabel(*id)); !s) return s;
        if (Status s = list.setLogical("TO_W", false); !s) return s;
    }
    return list.goTop();
}

Status clearTicks(table::Table& list) {
    // Going by record number rather than skip reaches records hidden as deleted too, so their
    // ticks are cleared as well.
    for (std::uint32_t n = 1; n <= list.recordCount(); ++n) {
        list.goTo(n);
        if (Status s = list.setLogical("TO_W", false); !s) return s;
    }
    // Commit comes before goTop so the cleared flags are on disk whatever the positioning does.
    if (Status s = list.commit(); !s) return s;
    return list.goTop();
}

table::Result<std::vector<std::int32_t>> tickedIssues(table::Table& list) {
    std::vector<std::int32_t> ids;
    Status s = list.goTop();
    for (; s && !list.eof(); s = list.skip(1)) {
        auto ticked = list.getLogical("TO_W");
        if (!ticked) return ticked.status();
        if (!*ticked) continue;
        auto id = list.getInteger("ID");
        if (!id) return id.status();
        ids.push_back(*id);
    }
    if (!s) return s;
    return ids;
}

Status fillIssueCodes(table::Table& codes) {
    for (const IssueCodeRow& row : builtInIssueCodeRows()) {
        if (Status s = codes.append(); !s) return s;
        if (Status s = codes.setString("VYP", row.issue); !s) return s;
        if (Status s = codes.setString("MPK", row.code); !s) return s;
    }
    return Status::ok();
}

Status appendIssueCodes(table::Table& codes, std::string_view issue,
                        std::vector<std::string>& out) {
    // The issue is padded with "0" to three characters: "15" becomes "015" and "1" becomes "001".
    const std::string key = TOP_ZERO(std::string(issue), 3);
    const int vyp = codes.fieldIndex("VYP");
    const int mpk = codes.fieldIndex("MPK");
    if (vyp < 0 || mpk < 0) {
        return Status::error(table::StatusCode::InvalidArgument,
                             codes.path() + ": no field " + (vyp < 0 ? "VYP" : "MPK"));
    }
    std::string value;
    Status s = codes.goTop();
    for (; s && !codes.eof(); s = codes.skip(1)) {
        if (Status r = codes.readRaw(vyp, value); !r) return r;
        // This is a prefix test, so VYP "0011" is taken under "001", while "01" is not.
        if (!value.starts_with(key)) continue;
        if (Status r = codes.readRaw(mpk, value); !r) return r;
        // Blanks around the stored code are trimmed; a code that trims to nothing is dropped,
        // because an empty code would occur in every F51_1.
        const std::string_view code = trimBlanks(value);
        if (!code.empty()) out.emplace_back(code);
    }
    // s is ok at the end of the walk, or carries a failed skip.
    return s;
}

}  // namespace create
