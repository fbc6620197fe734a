/*
 * Copies fields by name between tables through a prepared field map. make or makeWhole resolves
 * indexes, offsets and widths once. read fills a blank target record and collects non-empty memos.
 * appendRead writes the record, then its memos, then the count if asked. holdsRecord compares a
 * stored record with such a prepared one, so a caller can tell whether an appended record is its
 * own.
 */
#include "create/core/record_append.h"

#include <algorithm>
#include <array>

namespace create {
namespace {

// These are the 29 fields the document merge copies. SSEEK is not among them, so it stays blank in
// appended records.
constexpr std::array<std::string_view, 29> kDocumentFields = {
    "F01",  "F19",   "F11",   "F13",   "F40", "F21",  "F22",  "F30",       "F51",  "F51_1",
    "F52",  "F54",   "F57",   "F71",   "F72", "EN54", "EN57", "DE54",      "DE57", "FR54",
    "FR57", "LANG4", "L4_54", "L4_57", "F98", "F99",  "D",    "TYPE_DRAW", "DRAW"};
constexpr std::array<std::string_view, 4> kUpperCaseFields = {"F71R", "F72R", "F54R", "F57R"};

table::Status invalid(const std::string& text) {
    return table::Status::error(table::StatusCode::InvalidArgument, text);
}

}  // namespace

table::Result<bool> holdsRecord(const table::Table& target, std::string_view record,
                                std::span<const std::pair<int, std::string>> memos) {
    // At end of file there is no current record to compare.
    if (target.eof()) return false;
    std::string stored;
    if (const table::Status s = target.readRecord(stored); !s) return s;
    // A record of another length cannot match, and this check also keeps the byte ranges below
    // inside both strings.
    if (stored.size() != record.size()) return false;
    const table::Structure& fields = target.structure();
    std::size_t from = 1;  // past the deletion mark
    // Compares stored and record over [from, to), at the same positions in both.
    const auto same = [&](std::size_t to) {
        return std::equal(stored.begin() + std::ptrdiff_t(from),
                          stored.begin() + std::ptrdiff_t(to),
                          record.begin() + std::ptrdiff_t(from));
    };
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type != table::FieldType::Memo) continue;
        // A memo field's bytes locate its text in the memo file and can differ between equal
        // copies, so they are skipped and the texts compared instead. For example, with a
        // character field at 1..10 and a memo at 11..20, bytes 1..10 are compared, then the memo
        // text, then 21 to the end.
        const std::size_t at = target.fieldOffset(int(i));
        if (!same(at)) return false;
        from = at + std::size_t(fields[i].width);
        // A memo that cannot be read is not one the step wrote.
        if (const table::Status s = target.readMemo(int(i), text); !s)
            return s.code() == table::StatusCode::Corrupt ? table::Result<bool>(false) : s;
        const auto memo = std::find_if(memos.begin(), memos.end(),
                                       [&](const auto& m) { return m.first == int(i); });
        // A memo field absent from memos must read empty, matching read(), which keeps only
        // non-empty memos.
        if (text != (memo == memos.end() ? std::string_view() : std::string_view(memo->second)))
            return false;
    }
    // These are the bytes after the last memo field, or the whole record past the mark when there
    // is no memo field.
    return same(stored.size());
}

const std::span<const std::string_view> kMergedDocumentFields = kDocumentFields;
const std::span<const std::string_view> kMergedUpperCaseFields = kUpperCaseFields;

table::Result<RecordAppender> RecordAppender::make(const table::Table& source,
                                                   const table::Table& target,
                                                   std::span<const std::string_view> fields) {
    RecordAppender a;
    a.blank_ = target.blankRecord();
    const table::Structure& to = target.structure();
    for (std::string_view name : fields) {
        // Fields are matched by name, so the two tables may order them differently.
        Field f{.from = source.fieldIndex(name), .to = target.fieldIndex(name)};
        if (f.from < 0 || f.to < 0)
            return invalid((f.from < 0 ? source.path() : target.path()) + ": no field " +
                           std::string(name));
        const table::FieldDef& def = to[std::size_t(f.to)];
        // Only the type must agree here, because read() pads a shorter value with blanks and cuts
        // a longer one to the target width.
        if (source.structure()[std::size_t(f.from)].type != def.type)
            return invalid(target.path() + ": field " + std::string(name) + " of another type");
        f.offset = target.fieldOffset(f.to);
        f.width = std::size_t(def.width);
        f.memo = def.type == table::FieldType::Memo;
        a.fields_.push_back(f);
    }
    return a;
}

table::Result<RecordAppender> RecordAppender::makeWhole(const table::Table& source,
                                                        const table::Table& target) {
    RecordAppender a;
    a.blank_ = target.blankRecord();
    const table::Structure& to = target.structure();
    for (std::size_t i = 0; i < to.size(); ++i) {
        const table::FieldDef& def = to[i];
        const int from = source.fieldIndex(def.name);
        // Unlike make, widths must also agree, and every target field gets a source, so none is
        // left blank.
        if (from < 0 || source.structure()[std::size_t(from)].type != def.type ||
            source.structure()[std::size_t(from)].width != def.width)
            return invalid(target.path() + ": field " + def.name + " differs from " +
                           source.path());
        a.fields_.push_back({.from = from,
                             .to = int(i),
                             .offset = target.fieldOffset(int(i)),
                             .width = std::size_t(def.width),
                             .memo = def.type == table::FieldType::Memo});
    }
    return a;
}

table::Status RecordAppender::read(const table::Table& source) {
    // Starting from the blank record leaves unmapped fields blank and drops the previous record's
    // values.
    record_ = blank_;
    memos_.clear();
    for (const Field& f : fields_) {
        if (f.memo) {
            if (const table::Status s = source.readMemo(f.from, value_); !s) return s;
            // Empty memos are not kept, so the target's memo bytes stay as blank_ has them.
            if (!value_.empty()) memos_.emplace_back(f.to, value_);
            continue;
        }
        if (const table::Status s = source.readRaw(f.from, value_); !s) return s;
        value_.resize(f.width, ' ');
        // value_ now has exactly f.width bytes, so the copy fills the field's slot and nothing
        // past it.
        std::copy(value_.begin(), value_.end(), record_.begin() + std::ptrdiff_t(f.offset));
    }
    return table::Status::ok();
}

table::Status RecordAppender::appendRead(table::Table& target, table::CountWrite count) const {
    // The count is held back: the record is written first and counted only after its memos, so a
    // kill before the count leaves it uncounted.
    if (const table::Status s = target.appendRecord(record_, table::CountWrite::Later); !s)
        return s;
    for (const auto& [field, value] : memos_)
        if (const table::Status s = target.writeMemo(field, value); !s) return s;
    // With CountWrite::Later the caller writes the count, for example after appending a twin
    // record.
    return count == table::CountWrite::Now ? target.writeCount() : table::Status::ok();
}

table::Result<bool> RecordAppender::holdsRead(const table::Table& target) const {
    // Compares with the record and memos from the last read(), so read() must first have run on
    // the matching source record.
    return holdsRecord(target, record_, memos_);
}

table::Status RecordAppender::append(const table::Table& source, table::Table& target) {
    if (const table::Status s = read(source); !s) return s;
    return appendRead(target, table::CountWrite::Now);
}

}  // namespace create
