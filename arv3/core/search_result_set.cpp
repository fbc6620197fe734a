#include "arv3/core/search_result_set.h"

#include <utility>

#include "arv3/core/search_fields.h"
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
                                                const std::vector<SearchField>& copies) {
    EntryReader r;
    r.documents_ = &documents;
    int* own[] = {&r.f11_, &r.f19_, &r.f13_, &r.f51_1_};
    std::string_view names[] = {field::F11, field::F19, field::F13, field::F51_1};
    for (int k = 0; k < 4; ++k) {
        auto i = fieldOf(documents, names[k]);
        if (!i) return i.status();
        *own[k] = *i;
    }
    for (SearchField f : copies) {
        const FieldRule& rule = ruleOf(f);
        auto i = fieldOf(documents, rule.copyField);
        if (!i) return i.status();
        r.copies_.push_back({*i, rule.copy, rule.copyForm});
    }
    return r;
}

table::Status EntryReader::read(ResultEntry& out) const {
    const table::Table& t = *documents_;
    std::string f11, f19, f13, f51_1;
    for (auto [index, value] : {std::pair{f11_, &f11}, std::pair{f19_, &f19}, std::pair{f13_, &f13},
                                std::pair{f51_1_, &f51_1}}) {
        if (table::Status s = t.readRaw(index, *value); !s) return s;
    }
    out.N4 = t.recNo();
    out.N1 = std::string(trimRight(f51_1));
    out.N2 = f19 + " " + f11;
    out.N3 = f13;
    out.text = B_SPACE(out.N1, 12) + f19 + " " + f11 + "  " + f13 + std::string(20, ' ') +
               std::to_string(out.N4);
    for (const Copy& c : copies_) {
        std::string& value = out.*c.member;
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

table::Status ALLADDVREM(const EntryReader& reader, ResultSet& AVREM_1) {
    ResultEntry entry;
    if (table::Status s = reader.read(entry); !s) return s;
    AVREM_1.push_back(std::move(entry));
    return table::Status::ok();
}

void ALLVREMPLUS(const ResultSet& AVREM_1, std::size_t position, ResultSet& AVREM_2) {
    AVREM_2.push_back(AVREM_1[position]);
}

void REMASSIV(ResultSet& AVREM_1, ResultSet& AVREM_2) {
    AVREM_1 = std::move(AVREM_2);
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

std::string_view trimRight(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace arv3
