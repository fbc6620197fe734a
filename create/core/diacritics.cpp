#include "create/core/diacritics.h"

#include <algorithm>
#include <array>

#include "create/core/scan_support.h"
#include "platform/text/codepage.h"

namespace create {
namespace {

constexpr std::array<char32_t, 70> kLetters = {
    // Ä ä Ö ö Ü ü ẞ ß
    196, 228, 214, 246, 220, 252, 7838, 223,
    // Â â À à Ç ç É é Ê ê È è Ë ë Î î Ï ï Ô ô Û û Ù ù Ÿ ÿ
    194, 226, 192, 224, 199, 231, 201, 233, 202, 234, 200, 232, 203, 235, 206, 238, 207, 239, 212,
    244, 219, 251, 217, 249, 376, 255,
    // Ñ ñ Á á Ã ã Í í Ó ó Õ õ Ú ú
    209, 241, 193, 225, 195, 227, 205, 237, 211, 243, 213, 245, 218, 250,
    // Æ æ Ø ø Å å
    198, 230, 216, 248, 197, 229,
    // Ą ą Ć ć Ę ę Ł ł Ń ń Ś ś Ź ź Ż ż
    260, 261, 262, 263, 280, 281, 321, 322, 323, 324, 346, 347, 377, 378, 379, 380};

// А..я, Ё, ё of code page 1251.
bool russianLetter(unsigned char c) {
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// A whole reference "&#digits;" starts at `at`.
bool referenceAt(std::string_view text, std::size_t at) {
    if (text.substr(at, 2) != "&#") return false;
    std::size_t i = at + 2;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > at + 2 && i < text.size() && text[i] == ';';
}

std::string cutName(std::string text, std::size_t width, NameForm form) {
    if (text.size() <= width) return text;
    std::size_t cut = form == NameForm::Collection ? text::cutUtf8(text, width).size() : width;
    const std::size_t amp = text.rfind('&', cut - 1);
    if (amp != std::string::npos && text.find(';', amp) >= cut && referenceAt(text, amp)) cut = amp;
    text.resize(cut);
    return text;
}

}  // namespace

const std::vector<DiacriticRow>& diacriticTable() {
    static const std::vector<DiacriticRow> rows = [] {
        std::vector<DiacriticRow> t;
        for (std::size_t i = 0; i < kLetters.size(); ++i) {
            DiacriticRow r{};
            r.row = int(i) + 1;
            r.letter = kLetters[i];
            text::appendUtf8(r.staging, r.letter);
            r.collection = text::cp1251ToUtf8(r.staging);
            r.reference = "&#" + std::to_string(std::uint32_t(r.letter)) + ";";
            r.russianSpelling = std::all_of(r.staging.begin(), r.staging.end(), [](char c) {
                return russianLetter(static_cast<unsigned char>(c));
            });
            t.push_back(std::move(r));
        }
        return t;
    }();
    return rows;
}

double RUS_PERCENT(std::string_view cp1251) {
    const std::string_view rest = trimBlanks(cp1251);
    if (rest.empty()) return 0;
    const auto count = std::count_if(rest.begin(), rest.end(), [](char c) {
        return russianLetter(static_cast<unsigned char>(c));
    });
    return double(count) * 100 / double(rest.size());
}

const std::string& sequenceOf(const DiacriticRow& row, NameForm form) {
    return form == NameForm::Staging ? row.staging : row.collection;
}

std::string shareText(std::string_view value, NameForm form) {
    return form == NameForm::Staging ? std::string(value) : text::utf8ToCp1251(value);
}

std::vector<const DiacriticRow*> garbledRows(std::string_view value, NameForm form,
                                             bool shareRule) {
    std::vector<const DiacriticRow*> found;
    double share = -1;  // taken once, when a Russian-spelling row needs it
    for (const DiacriticRow& row : diacriticTable()) {
        if (value.find(sequenceOf(row, form)) == std::string_view::npos) continue;
        if (shareRule && row.russianSpelling) {
            if (share < 0) share = RUS_PERCENT(shareText(value, form));
            if (share >= 50) continue;
        }
        found.push_back(&row);
    }
    return found;
}

std::string repairedName(std::string_view value, NameForm form, std::size_t width) {
    std::string text(trimRight(value));
    // The share of the name as it stands: no repair changes whether a row applies.
    for (const DiacriticRow* row : garbledRows(text, form, true))
        replaceAll(text, sequenceOf(*row, form), row->reference);
    return cutName(std::move(text), width, form);
}

}  // namespace create
