/*
 * Rebuilds the header table into a scratch table whose two name fields are 100 wide, then moves
 * that table over the header with a single rename. rebuildHeader checks the field layout and that
 * a record exists before anything is created, so a refused header leaves no scratch table behind.
 * replaceHeader is the separate second step, and only it touches the header's file.
 */
#include "create/core/header_rebuild.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "platform/os/file_names.h"
#include "platform/table/create.h"

namespace create {
namespace {

constexpr int kNameWidth = 100;
constexpr std::array<std::string_view, 5> kCopied = {"NAME", "B_COUNT", "L_ISLB", "NV", "NAME2"};

// NAME and NAME2 must be found by name at exactly places 0 and 4 and be character fields; B_COUNT,
// L_ISLB and NV only need to exist somewhere.
bool hasTheFiveFields(const table::Table& header) {
    const table::Structure& s = header.structure();
    auto isText = [&](std::size_t i, std::string_view name) {
        return s.size() > i && header.fieldIndex(name) == int(i) &&
               s[i].type == table::FieldType::Character;
    };
    return isText(0, "NAME") && isText(4, "NAME2") &&
           std::all_of(kCopied.begin(), kCopied.end(),
                       [&](std::string_view name) { return header.fieldIndex(name) >= 0; });
}

}  // namespace

table::Result<HeaderRebuild> rebuildHeader(table::Table& header, const std::string& scratch) {
    if (!hasTheFiveFields(header)) return HeaderRebuild::FieldsMissing;
    if (header.recordCount() == 0) return HeaderRebuild::NoRecord;
    table::Structure fields = header.structure();
    fields[0].width = kNameWidth;
    fields[4].width = kNameWidth;
    if (const table::Status s = table::createTable(scratch, fields); !s) return s;

    // The new record: the five fields from the header's first record, the
    // others blank.
    auto out = table::Table::open(scratch);
    if (!out) return out.status();
    // The scratch structure keeps every field index of the header and changes only two widths, so
    // an index read from the header addresses the same field in the new record.
    std::string record = (*out)->blankRecord();
    header.goTo(1);
    std::string value;
    for (std::string_view name : kCopied) {
        const int i = header.fieldIndex(name);
        if (const table::Status s = header.readRaw(i, value); !s) return s;
        // Pads or cuts to the new width: a 30-character NAME becomes 30 characters and 70 blanks;
        // the other three fields keep their old width, so their raw text fits unchanged.
        value.resize(std::size_t(fields[std::size_t(i)].width), ' ');
        std::copy(value.begin(), value.end(),
                  record.begin() + std::ptrdiff_t((*out)->fieldOffset(i)));
    }
    if (const table::Status s = (*out)->appendRecord(record); !s) return s;
    return HeaderRebuild::Rebuilt;
}

table::Status replaceHeader(const std::string& scratch, const std::string& header) {
    std::error_code ec;
    // The error_code overload reports a failed rename through ec instead of throwing, so the
    // failure comes back as an IoError status.
    std::filesystem::rename(os::resolvePath(scratch), os::resolvePath(header), ec);
    if (ec)
        return table::Status::error(
            table::StatusCode::IoError,
            scratch + ": cannot replace " + header + " (" + ec.message() + ")");
    return table::Status::ok();
}

}  // namespace create
