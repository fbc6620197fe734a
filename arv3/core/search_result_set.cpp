/*
 * Builds result entries from four fields of the document table (F11, F19, F13 and F51_1) and gives
 * the copies of text fields that the filters compare. It also fills, grows and swaps the result
 * set and the kept set. prepare looks up field indexes, widths and offsets once. read, fields and
 * copy then take an entry from the cache column, from a batch made by readAhead, or from the table
 * through readFields. Whatever they read from the table is kept in the cache, so a later search
 * finds it there. readAhead helps only when it runs before the fields() or read() calls for the
 * same records.
 */
#include "arv3/core/search_result_set.h"

#include <algorithm>
#include <utility>

#include "arv3/core/search_cache.h"
#include "arv3/core/search_fields.h"
#include "arv3/core/trim.h"
#include "platform/text/codepage.h"

namespace arv3 {

namespace {

// A negative index means the field is missing; it becomes an InvalidArgument status naming the
// table's path and the field, which prepare returns unchanged.
table::Result<int> fieldOf(const table::Table& t, std::string_view name) {
    int i = t.fieldIndex(name);
    if (i < 0) {
        return table::Status::error(table::StatusCode::InvalidArgument,
                                    t.path() + ": no field " + std::string(name));
    }
    return i;
}

// The filter's form of a stored text: code page 1251, upper case.
void convertCopy(CopyForm form, std::string_view raw, std::string& out) {
    // Utf8Upper converts to code page 1251 before upper-casing, so upper1251 always gets 1251
    // text; AsStored copies the bytes unchanged.
    switch (form) {
        case CopyForm::AsStored:
            out.assign(raw);
            break;
        case CopyForm::Upper:
            out = text::upper1251(raw);
            break;
        case CopyForm::Utf8Upper:
            out = text::upper1251(text::utf8ToCp1251(raw));
            break;
    }
}

}  // namespace

table::Result<EntryReader> EntryReader::prepare(const table::Table& documents,
                                                const std::vector<SearchField>& copies,
                                                SearchCache* cache) {
    EntryReader r;
    r.documents_ = &documents;
    // The pointers and names are paired by position; the first missing field ends prepare with its
    // status, and the reader is not returned.
    int* own[] = {&r.f11_, &r.f19_, &r.f13_, &r.f51_1_};
    std::string_view names[] = {field::F11, field::F19, field::F13, field::F51_1};
    for (int k = 0; k < 4; ++k) {
        auto i = fieldOf(documents, names[k]);
        if (!i) return i.status();
        *own[k] = *i;
    }
    const auto& fields = documents.structure();
    // The widths let read split the joined fields without asking the table again: with widths 15,
    // 2 and 2 for F11, F19 and F13, F19 starts at 15, F13 at 17 and F51_1 at 19.
    r.w11_ = std::size_t(fields[std::size_t(r.f11_)].width);
    r.w19_ = std::size_t(fields[std::size_t(r.f19_)].width);
    r.w13_ = std::size_t(fields[std::size_t(r.f13_)].width);
    r.w51_1_ = std::size_t(fields[std::size_t(r.f51_1_)].width);
    // Offsets in the record let readFields find F51_1 and the copies inside one ranged read that
    // starts at F11.
    r.o11_ = documents.fieldOffset(r.f11_);
    r.o51_1_ = documents.fieldOffset(r.f51_1_);
    for (SearchField f : copies) {
        const FieldRule& rule = ruleOf(f);
        // List filters compare the entry's own fields through startsWith, so they get no copy and
        // no column.
        if (rule.listFilter) continue;  // the entry's own fields
        auto i = fieldOf(documents, rule.copyField);
        if (!i) return i.status();
        const std::size_t width = std::size_t(fields[std::size_t(*i)].width);
        // Only copies no wider than kWidestKeptField get a cache column; a wider copy has a null
        // column and copy() reads it from the table each time.
        KeptColumn* kept = cache != nullptr && width <= SearchCache::kWidestKeptField
                               ? cache->column(copyColumn(*i), width)
                               : nullptr;
        r.copies_.push_back({f, *i, rule.copyForm, kept});
    }
    // One entry column holds the four fields back to back, so its width is the sum of the four
    // widths.
    if (cache != nullptr)
        r.kept_ = cache->column(kEntryColumn, r.w11_ + r.w19_ + r.w13_ + r.w51_1_);
    return r;
}

// Linear scan over the few copies; nullptr when `f` has no copy, which copy() reports as
// InvalidArgument.
const EntryReader::Copy* EntryReader::copyOf(SearchField f) const {
    for (const Copy& c : copies_)
        if (c.field == f) return &c;
    return nullptr;
}

// Nothing to do without a column or when record n is already kept; the kept text is trimmed, then
// converted.
void EntryReader::keepCopy(const Copy& c, std::uint32_t n, std::string_view raw) const {
    std::string_view seen;
    if (c.kept == nullptr || c.kept->find(n, seen)) return;
    // Converting keeps blanks as blanks: the trimmed copy is the trimmed
    // text's copy.
    convertCopy(c.form, trimRight(raw), value_);
    c.kept->keep(n, value_);
}

table::Status EntryReader::readFields(std::string& out) const {
    const table::Table& t = *documents_;
    const std::uint32_t n = t.recNo();
    // A copy that lies between F11 and F51_1 and is not kept yet comes with
    // them in one read.
    bool along = false;
    // sideBySide holds when F11, F19 and F13 are adjacent and F51_1 comes after them, so one
    // ranged read covers all four.
    const bool sideBySide = f19_ == f11_ + 1 && f13_ == f19_ + 1 && f51_1_ > f13_;
    for (const Copy& c : copies_) {
        std::string_view seen;
        // along becomes true for a copy that has a column, lies strictly between F11 and F51_1 and
        // is not yet kept for n; only then is the wider range worth reading.
        along = along ||
                (c.kept != nullptr && c.index > f11_ && c.index < f51_1_ && !c.kept->find(n, seen));
    }
    // At end of file the plain path is taken, so nothing is kept for a record that is not there.
    if (along && sideBySide && !t.eof()) {
        if (table::Status s = t.readFields(f11_, f51_1_, piece_); !s) return s;
        for (const Copy& c : copies_) {
            if (c.kept == nullptr || c.index <= f11_ || c.index >= f51_1_) continue;
            // The copy's place in piece_ is its record offset less F11's offset, because piece_
            // starts at F11.
            const std::size_t at = t.fieldOffset(c.index) - o11_;
            keepCopy(c, n,
                     std::string_view(piece_).substr(
                         at, std::size_t(t.structure()[std::size_t(c.index)].width)));
        }
        // The first three fields are contiguous at the start of piece_; F51_1 is appended from its
        // own offset relative to F11, skipping the fields in between.
        out.assign(piece_, 0, w11_ + w19_ + w13_);
        out.append(piece_, o51_1_ - o11_, w51_1_);
        return table::Status::ok();
    }
    // F11, F19 and F13 lie side by side in the collection's tables.
    if (sideBySide) {
        if (table::Status s = t.readFields(f11_, f13_, out); !s) return s;
    } else {
        out.clear();
        for (int f : {f11_, f19_, f13_}) {
            if (table::Status s = t.readRaw(f, piece_); !s) return s;
            out += piece_;
        }
    }
    // Both paths read F51_1 on its own and append it after the first three fields.
    if (table::Status s = t.readRaw(f51_1_, piece_); !s) return s;
    out += piece_;
    return table::Status::ok();
}

// Looks in the cache first, then in the read-ahead batch; a hit from the batch is copied into the
// cache so the next search finds it there.
bool EntryReader::held(std::uint32_t n, std::string_view& out) const {
    if (kept_ != nullptr && kept_->find(n, out)) return true;
    if (!ahead_.find(n, out)) return false;
    if (kept_ != nullptr) kept_->keep(n, out);
    return true;
}

// wanted_ gets every record not in the cache. The read is skipped only when all of them are
// already ahead: with 3 kept and 5 and 8 ahead, nothing is read. If 8 is not ahead, both 5 and 8
// are read again.
void EntryReader::readAhead(std::span<const std::uint32_t> records) const {
    std::string_view seen;
    wanted_.clear();
    bool all = true;
    for (std::uint32_t n : records) {
        if (kept_ != nullptr && kept_->find(n, seen)) continue;
        all = all && ahead_.find(n, seen);
        wanted_.push_back(n);
    }
    if (all) return;
    // F11, F19 and F13 lie side by side in the collection's tables.
    std::vector<table::Table::FieldRun> runs;
    // One run covers the three adjacent fields, otherwise each gets its own run; F51_1 is always a
    // separate run.
    if (f19_ == f11_ + 1 && f13_ == f19_ + 1)
        runs.push_back({f11_, f13_});
    else
        runs.insert(runs.end(), {{f11_, f11_}, {f19_, f19_}, {f13_, f13_}});
    runs.push_back({f51_1_, f51_1_});
    ahead_.read(*documents_, wanted_, runs);
}

table::Status EntryReader::fields(std::uint32_t n, std::string_view& out) const {
    if (held(n, out)) return table::Status::ok();
    // The reader is const but must move the table's current record, hence the cast; the table is
    // moved to n only when the fields are not held.
    table::Table& t = const_cast<table::Table&>(*documents_);
    t.goTo(n);
    if (table::Status s = readFields(fields_); !s) return s;
    // `out` views fields_, so it stays valid only until the next call that reads into fields_.
    if (kept_ != nullptr && !t.eof()) kept_->keep(n, fields_);
    out = fields_;
    return table::Status::ok();
}

table::Status EntryReader::copy(SearchField f, std::uint32_t n, bool padded,
                                std::string_view& out) const {
    const Copy* c = copyOf(f);
    if (c == nullptr)
        return table::Status::error(table::StatusCode::InvalidArgument, "no copy of this field");
    // Kept copies are trimmed, so a padded copy always comes from the table; an unpadded kept copy
    // returns without moving the table.
    if (!padded && c->kept != nullptr && c->kept->find(n, out)) return table::Status::ok();
    table::Table& t = const_cast<table::Table&>(*documents_);
    t.goTo(n);
    if (table::Status s = t.readRaw(c->index, piece_); !s) return s;
    if (padded) {
        // The padded form is converted with its trailing blanks and is never kept.
        convertCopy(c->form, piece_, value_);
        out = value_;
        return table::Status::ok();
    }
    // Converted once: a text kept in this search is found only from the next.
    convertCopy(c->form, trimRight(piece_), value_);
    if (c->kept != nullptr && !t.eof()) c->kept->keep(n, value_);
    out = value_;
    return table::Status::ok();
}

bool EntryReader::startsWith(const ResultEntry& entry, SearchField f,
                             std::string_view prefix) const {
    // N2 holds F19, a blank and F11 as stored, N3 F13 as stored; N1 is F51_1
    // without its trailing blanks.
    switch (f) {
        case SearchField::F11:
            // F11 starts after F19 and the blank: with w19_ 2, N2 "RU 0123…" is compared from
            // position 3.
            return std::string_view(entry.N2).substr(w19_ + 1).starts_with(prefix);
        case SearchField::F19:
            return std::string_view(entry.N2).substr(0, w19_).starts_with(prefix);
        case SearchField::F13:
            return std::string_view(entry.N3).starts_with(prefix);
        default: {
            const std::string_view body = entry.N1;
            // N1 is trimmed, so the stored F51_1 is rebuilt in the comparison. A prefix longer
            // than the field never matches, and one within N1 is compared directly. A longer one
            // matches when it begins with N1 and the rest is blanks: N1 "A61K" matches "A61K  " as
            // the padded field would.
            if (prefix.size() > w51_1_) return false;
            if (prefix.size() <= body.size()) return body.starts_with(prefix);
            return prefix.starts_with(body) &&
                   prefix.find_first_not_of(' ', body.size()) == std::string_view::npos;
        }
    }
}

table::Status EntryReader::read(ResultEntry& out) const {
    const table::Table& t = *documents_;
    const std::uint32_t n = t.recNo();
    std::string_view fields;
    // The table is not moved: read works on the record it stands on, unlike fields().
    if (!held(n, fields)) {
        if (table::Status s = readFields(fields_); !s) return s;
        if (kept_ != nullptr && !t.eof()) kept_->keep(n, fields_);
        fields = fields_;
    }
    const std::string_view f11 = fields.substr(0, w11_);
    const std::string_view f19 = fields.substr(w11_, w19_);
    const std::string_view f13 = fields.substr(w11_ + w19_, w13_);
    // F51_1 takes the rest of the joined fields, trimmed; the first three keep their blanks.
    const std::string_view f51_1 = trimRight(fields.substr(w11_ + w19_ + w13_));

    out.N4 = n;
    out.N1.assign(f51_1);
    out.N2.reserve(f19.size() + 1 + f11.size());
    out.N2.assign(f19).append(1, ' ').append(f11);
    out.N3.assign(f13);
    return table::Status::ok();
}

table::Status ALLADDVREM(const EntryReader& reader, ResultSet& AVREM_1) {
    // The entry is placed first and read in place; on failure it is popped, so the set is
    // unchanged.
    ResultEntry& entry = AVREM_1.emplace_back();
    if (table::Status s = reader.read(entry); !s) {
        AVREM_1.pop_back();
        return s;
    }
    return table::Status::ok();
}

// No change while capacity is left. Below 4096 the capacity doubles (at least 1); from 4096 it
// jumps straight to `most`. With most 10000 it grows 1, 2, 4, …, 4096, then to 10000. When `most`
// is not above the size, it doubles.
void roomForOneMore(ResultSet& set, std::size_t most) {
    constexpr std::size_t kGrowAlone = 4096;  // entries a list grows to step by step
    if (set.size() < set.capacity()) return;
    if (set.capacity() >= kGrowAlone && most > set.size()) {
        set.reserve(most);
    } else {
        set.reserve(std::max<std::size_t>(2 * set.capacity(), 1));
    }
}

void ALLVREMPLUS(ResultSet& AVREM_1, std::size_t position, ResultSet& AVREM_2) {
    // The moved-from entry stays in AVREM_1 and must not be read again before REMASSIV replaces
    // the set.
    AVREM_2.push_back(std::move(AVREM_1[position]));
}

void REMASSIV(ResultSet& AVREM_1, ResultSet& AVREM_2) {
    // Both keep their room for the next filter.
    std::swap(AVREM_1, AVREM_2);
    AVREM_2.clear();
}

std::string B_SPACE(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width) out.append(width - out.size(), ' ');
    return out;
}

std::string TOP_SPACE(std::string_view text, std::size_t width) {
    std::string out(text.size() < width ? width - text.size() : 0, ' ');
    out += text;
    return out;
}

}  // namespace arv3
