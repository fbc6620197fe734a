#include "arv3/core/search_result_set.h"

#include <algorithm>
#include <utility>

#include "arv3/core/search_cache.h"
#include "arv3/core/search_fields.h"
#include "arv3/core/trim.h"
#include "platform/text/codepage.h"

namespace arv3 {

namespace {

table::Result<int> fieldOf(const table::Table& t, std::string_view name) {
    int i = t.fieldIndex(name);
    if (i < 0) {
        return table::Status::error(table::StatusCode::InvalidArgument,
                                    t.path() + ": no field " + std::string(name));
    }
    return i;
}

}  // namespace

table::Result<EntryReader> EntryReader::prepare(const table::Table& documents,
                                                const std::vector<SearchField>& copies,
                                                SearchCache* cache) {
    EntryReader r;
    r.documents_ = &documents;
    int* own[] = {&r.f11_, &r.f19_, &r.f13_, &r.f51_1_};
    std::string_view names[] = {field::F11, field::F19, field::F13, field::F51_1};
    for (int k = 0; k < 4; ++k) {
        auto i = fieldOf(documents, names[k]);
        if (!i) return i.status();
        *own[k] = *i;
    }
    const auto& fields = documents.structure();
    r.w11_ = std::size_t(fields[std::size_t(r.f11_)].width);
    r.w19_ = std::size_t(fields[std::size_t(r.f19_)].width);
    r.w13_ = std::size_t(fields[std::size_t(r.f13_)].width);
    for (SearchField f : copies) {
        const FieldRule& rule = ruleOf(f);
        auto i = fieldOf(documents, rule.copyField);
        if (!i) return i.status();
        r.copies_.push_back({rule.copy, *i, rule.copyForm});
    }
    if (cache != nullptr) r.kept_ = cache->column(kEntryColumn);
    return r;
}

table::Status EntryReader::readFields(std::string& out) const {
    const table::Table& t = *documents_;
    // F11, F19 and F13 lie side by side in the collection's tables.
    if (f19_ == f11_ + 1 && f13_ == f19_ + 1) {
        if (table::Status s = t.readFields(f11_, f13_, out); !s) return s;
    } else {
        out.clear();
        for (int f : {f11_, f19_, f13_}) {
            if (table::Status s = t.readRaw(f, piece_); !s) return s;
            out += piece_;
        }
    }
    if (table::Status s = t.readRaw(f51_1_, piece_); !s) return s;
    out += piece_;
    return table::Status::ok();
}

table::Status EntryReader::read(ResultEntry& out) const {
    const table::Table& t = *documents_;
    const std::uint32_t n = t.recNo();
    std::string_view fields;
    if (kept_ == nullptr || !kept_->find(n, fields)) {
        if (table::Status s = readFields(fields_); !s) return s;
        if (kept_ != nullptr && !t.eof()) kept_->keep(n, fields_);
        fields = fields_;
    }
    const std::string_view f11 = fields.substr(0, w11_);
    const std::string_view f19 = fields.substr(w11_, w19_);
    const std::string_view f13 = fields.substr(w11_ + w19_, w13_);
    const std::string_view storedF51_1 = fields.substr(w11_ + w19_ + w13_);
    const std::string_view f51_1 = trimRight(storedF51_1);

    out.N4 = n;
    out.N1.assign(f51_1);
    out.N2.reserve(f19.size() + 1 + f11.size());
    out.N2.assign(f19).append(1, ' ').append(f11);
    out.N3.assign(f13);
    out.copies.resize(copies_.size());
    std::size_t slot = 0;
    for (const Copy& c : copies_) {
        std::string& value = out.copies[slot++];
        // The entry's own fields are at hand already.
        if (c.form == CopyForm::AsStored &&
            (c.field == f11_ || c.field == f19_ || c.field == f13_ || c.field == f51_1_)) {
            value.assign(c.field == f11_   ? f11
                         : c.field == f19_ ? f19
                         : c.field == f13_ ? f13
                                           : storedF51_1);
            continue;
        }
        if (table::Status s = t.readRaw(c.field, value); !s) return s;
        switch (c.form) {
            case CopyForm::AsStored:
                break;
            case CopyForm::Upper:
                value = text::upper1251(value);
                break;
            case CopyForm::Utf8Upper:
                value = text::upper1251(text::utf8ToCp1251(value));
                break;
        }
    }
    return table::Status::ok();
}

int EntryReader::slotOf(EntryCopy copy) const {
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        if (copies_[i].copy == copy) return static_cast<int>(i);
    }
    return -1;
}

table::Status ALLADDVREM(const EntryReader& reader, ResultSet& AVREM_1) {
    ResultEntry& entry = AVREM_1.emplace_back();
    if (table::Status s = reader.read(entry); !s) {
        AVREM_1.pop_back();
        return s;
    }
    return table::Status::ok();
}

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
