/*
 * Turns each staging record into a document record and its upper-case twin. make() resolves every
 * field pair by name, once, into offset and width moves. read() loads the raw staging record,
 * starts both targets from their blank records and lets fill() apply each move's treatment. copy()
 * appends the pair with both counts written last, and cuts both tables back on any failure.
 */
#include "create/core/utf8_copy.h"

#include <cstring>

#include "create/core/record_append.h"
#include "create/core/scan_support.h"
#include "platform/text/codepage.h"

namespace create {
namespace {

using table::Status;
using table::StatusCode;

// Fields copied byte for byte, cut to the target's width.
constexpr std::string_view kUnchanged[] = {
    "F01", "F11",  "F13",  "F19",   "F21",  "F22",  "F30",  "F40",  "F51",   "F52",   "F98",
    "F99", "EN54", "EN57", "LANG4", "DE54", "DE57", "FR54", "FR57", "L4_54", "L4_57",
};

// (source in the staging table, upper-case field of the twin)
constexpr std::pair<std::string_view, std::string_view> kUpper[] = {
    {"F54", "F54R"}, {"F57", "F57R"}, {"F71", "F71R"}, {"F72", "F72R"}};

// Each code page 1251 byte's UTF-8 form (one to three bytes), and its upper
// case, looked up rather than worked out per byte.
struct ByteTables {
    std::array<std::array<char, 3>, 256> utf8{};
    std::array<std::uint8_t, 256> utf8Length{};
    std::array<char, 256> upper{};
    // Each of the 256 byte values goes through the library's conversions once; putUtf8 and the
    // Upper treatment then only index these arrays.
    ByteTables() {
        for (int c = 0; c < 256; ++c) {
            std::string bytes;
            text::appendUtf8(bytes, text::cp1251ToUnicode(static_cast<unsigned char>(c)));
            utf8Length[c] = static_cast<std::uint8_t>(bytes.size());
            std::memcpy(utf8[c].data(), bytes.data(), bytes.size());
            upper[c] = static_cast<char>(text::upper1251(static_cast<unsigned char>(c)));
        }
    }
};

// Built on the first call, which make() makes; the language guarantees that this build happens
// once even with several threads.
const ByteTables& byteTables() {
    static const ByteTables tables;
    return tables;
}

// Writes the UTF-8 form of `cp1251` into `out` (the field's bytes, blanks),
// as far as whole characters fit its width.
void putUtf8(std::string_view cp1251, char* out, std::size_t width) {
    const ByteTables& t = byteTables();
    std::size_t used = 0;
    // Trailing blanks are dropped, since the field is already blank there.
    for (const char c : trimRight(cp1251)) {
        const auto b = static_cast<unsigned char>(c);
        const std::size_t n = t.utf8Length[b];
        // Stops at the first character that would overrun rather than skipping to later shorter
        // ones. The field thus holds a prefix and never part of a character: with two-byte letters
        // and width 5, two letters use 4 bytes, the third would need 6, and byte 5 stays blank.
        if (used + n > width) break;
        std::memcpy(out + used, t.utf8[b].data(), n);
        used += n;
    }
}

}  // namespace

std::string utf8FieldValue(std::string_view cp1251, std::size_t width) {
    // The string form of the same rule: convert the text, then cut it on a whole character within
    // width.
    const std::string utf8 = text::cp1251ToUtf8(trimRight(cp1251));
    return std::string(text::cutUtf8(utf8, width));
}

table::Result<DocumentCopier> DocumentCopier::make(const table::Table& staging,
                                                   const table::Table& documents,
                                                   const table::Table& upper, bool convertNames) {
    DocumentCopier c;
    // Resolves one field pair by name. A missing field fails make() with the field's name and its
    // table's path, naming the source's if both are missing.
    auto add = [&](std::string_view fromName, const table::Table& to, std::string_view toName,
                   Treatment treatment, std::vector<Move>& moves) -> Status {
        const int source = staging.fieldIndex(fromName);
        const int target = to.fieldIndex(toName);
        if (source < 0 || target < 0)
            return Status::error(StatusCode::InvalidArgument,
                                 "no field " + std::string(source < 0 ? fromName : toName) +
                                     " in " + (source < 0 ? staging.path() : to.path()));
        // The offsets index the raw record that read() loads; the widths bound what fill() copies.
        Move m{.from = staging.fieldOffset(source),
               .fromWidth = static_cast<std::size_t>(staging.structure()[source].width),
               .treatment = treatment};
        m.offset = to.fieldOffset(target);
        m.width = static_cast<std::size_t>(to.structure()[target].width);
        moves.push_back(m);
        return Status::ok();
    };
    auto& docs = c.documentMoves_;
    for (const auto name : kUnchanged)
        if (Status s = add(name, documents, name, Treatment::Unchanged, docs); !s) return s;
    // Leading and trailing blanks go, so the value starts at the field's first byte.
    if (Status s = add("F51_1", documents, "F51_1", Treatment::Trimmed, docs); !s) return s;
    for (const auto name : {"F54", "F57"})
        if (Status s = add(name, documents, name, Treatment::Utf8, docs); !s) return s;
    for (const auto name : {"F71", "F72"}) {
        const Treatment t = convertNames ? Treatment::Utf8 : Treatment::Unchanged;
        if (Status s = add(name, documents, name, t, docs); !s) return s;
    }
    // Upper moves read the same staging fields but write the twin's R fields.
    for (const auto& [from, to] : kUpper)
        if (Status s = add(from, upper, to, Treatment::Upper, c.upperMoves_); !s) return s;
    // Fields that no move names keep what the blank record holds.
    c.documentBlank_ = documents.blankRecord();
    c.upperBlank_ = upper.blankRecord();
    byteTables();
    return c;
}

void DocumentCopier::fill(const std::vector<Move>& moves, std::string& record) const {
    for (const Move& m : moves) {
        char* out = &record[m.offset];
        std::string_view value(staged_.data() + m.from, m.fromWidth);
        switch (m.treatment) {
            case Treatment::Trimmed:
                value = trimBlanks(value);
                [[fallthrough]];
            case Treatment::Unchanged:
                // Copies at most the target's width; a shorter value leaves the rest of the blank
                // record.
                std::memcpy(out, value.data(), std::min(value.size(), m.width));
                break;
            case Treatment::Utf8:
                putUtf8(value, out, m.width);
                break;
            // One byte in, one byte out through the upper-case table, so the twin stays in code
            // page 1251.
            case Treatment::Upper: {
                const auto& upper = byteTables().upper;
                const std::size_t n = std::min(value.size(), m.width);
                for (std::size_t i = 0; i < n; ++i)
                    out[i] = upper[static_cast<unsigned char>(value[i])];
                break;
            }
        }
    }
}

table::Status DocumentCopier::read(const table::Table& staging) {
    // The staging record in one read; both target records made from it.
    if (Status s = staging.readRecord(staged_); !s) return s;
    // UTF-8 and trimmed values write only their own bytes. Without this reset, the previous
    // record's tail would stay in the field.
    documentRecord_ = documentBlank_;
    upperRecord_ = upperBlank_;
    fill(documentMoves_, documentRecord_);
    fill(upperMoves_, upperRecord_);
    return Status::ok();
}

// Compares against the records read() built last, so read() must run first.
table::Result<bool> DocumentCopier::documentHeld(const table::Table& documents) const {
    return holdsRecord(documents, documentRecord_, {});
}

table::Result<bool> DocumentCopier::upperHeld(const table::Table& upper) const {
    return holdsRecord(upper, upperRecord_, {});
}

table::Status DocumentCopier::copy(const table::Table& staging, table::Table& documents,
                                   table::Table& upper) {
    if (Status s = read(staging); !s) return s;
    // The counts before the appends tell undo where to cut back to.
    const std::uint32_t documentsBefore = documents.recordCount();
    const std::uint32_t upperBefore = upper.recordCount();
    // A record whose count never reaches the file is not there; one already
    // counted is taken back, so that no half pair stays.
    auto undo = [&](Status failure) {
        // Only a table whose count grew is cut. A failing cut is ignored, so the first failure is
        // the one returned.
        if (documents.recordCount() > documentsBefore) (void)documents.truncate(documentsBefore);
        if (upper.recordCount() > upperBefore) (void)upper.truncate(upperBefore);
        return failure;
    };
    // Each record is written with its count left for writeCount below, so neither table counts a
    // record before both are in their files.
    if (Status s = documents.appendRecord(documentRecord_, table::CountWrite::Later); !s)
        return undo(s);
    if (Status s = upper.appendRecord(upperRecord_, table::CountWrite::Later); !s) return undo(s);
    if (Status s = documents.writeCount(); !s) return undo(s);
    if (Status s = upper.writeCount(); !s) return undo(s);
    return Status::ok();
}

}  // namespace create
