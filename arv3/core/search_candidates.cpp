/*
 * Works out which documents a search must read by consulting index files. narrowingFilters walks
 * the planned phases and picks the filled filters whose index may drop documents. filterPairs
 * turns a filter's text into groups of byte pairs that the index must hold. narrowByFilter checks
 * that the index fits the collection, opens it, clears the ruled-out bits and closes it.
 */
#include "arv3/core/search_candidates.h"

#include "hsx/hsx.h"
#include "hsx/whole.h"
#include "platform/text/codepage.h"

namespace arv3 {

namespace {

constexpr int kIndexBufferKb = 10;
constexpr int kReadOnlyExclusive = 3;

// Any field not listed here gives false, so its filter is applied only by reading records and
// never by its index.
bool narrows(SearchField f) {
    switch (f) {
        case SearchField::F11:
        case SearchField::F19:
        case SearchField::F13:
        case SearchField::F51:
        case SearchField::F54EN:
        case SearchField::F57EN:
            return true;
        default:
            return false;
    }
}

// The stored bytes a filter's byte stands for: list filters compare as typed,
// the English text filters the upper-cased copy, where a capital stands for
// itself and its small letter.
std::vector<unsigned char> storedAs(SearchField f, unsigned char c) {
    if (ruleOf(f).listFilter) return {c};
    const unsigned char upper = text::upper1251(c);
    // Example: 'a' upper-cases to 'A', which lies in A–Z, so it gives {'A', 'a'}; a digit or a
    // blank gives itself alone.
    if ((upper >= 'A' && upper <= 'Z') || (upper >= 0xC0 && upper <= 0xDF))
        return {upper, static_cast<unsigned char>(upper + 0x20)};
    return {upper};
}

}  // namespace

int openSearchIndex(const std::string& path) {
    return hsx::HS_OPEN(path, kIndexBufferKb, kReadOnlyExclusive);
}

std::vector<SearchField> narrowingFilters(const std::vector<SearchPhase>& phases,
                                          const SearchCriteria& criteria, int cap) {
    std::vector<SearchField> out;
    const bool limits = cap >= 1;
    for (const SearchPhase& p : phases) {
        const bool filled = !(criteria.*ruleOf(p.field).text).empty();
        if (p.lead) {
            if (p.capped && limits) return {};
            continue;
        }
        // The push comes before the break below, so a capped filter that narrows is itself
        // included, as the IPC filter is at cap 5 in the tests.
        if (filled && narrows(p.field)) out.push_back(p.field);
        // An empty field's filter keeps every document.
        if (filled && p.capped && limits) break;
    }
    return out;
}

hsx::PairGroups filterPairs(SearchField f, const std::string& text) {
    hsx::PairGroups groups;
    // One group per adjacent byte pair, so n bytes give n - 1 groups. Under a text filter, "AB"
    // gives one group of four pairs: (A,B), (A,b), (a,B), (a,b).
    for (std::size_t i = 1; i < text.size(); ++i) {
        auto& group = groups.emplace_back();
        for (unsigned char a : storedAs(f, static_cast<unsigned char>(text[i - 1])))
            for (unsigned char b : storedAs(f, static_cast<unsigned char>(text[i])))
                group.push_back({a, b});
    }
    return groups;
}

void narrowByFilter(const std::string& BASEDIR, SearchField f, const SearchCriteria& criteria,
                    std::uint32_t records, std::vector<std::uint64_t>& bits) {
    // The IPC filter compares the first IPC in either mode.
    const std::string path = BASEDIR + std::string(ruleOf(f).indexFile);
    if (hsx::checkIndex(path, records).fit != hsx::IndexFit::Whole) return;
    const int handle = openSearchIndex(path);
    if (handle < 0) return;
    hsx::narrowBits(handle, filterPairs(f, criteria.*ruleOf(f).text), bits);
    hsx::HS_CLOSE(handle);
}

}  // namespace arv3
