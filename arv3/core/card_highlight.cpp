/*
 * Marks found text in a card with red bold markup. highlighted wraps a whole text. SVALVAL wraps
 * every occurrence found regardless of case, and highlightFirst wraps only the first exact
 * occurrence. Both copy the unmatched spans as they are and wrap each match through
 * appendHighlighted.
 */
#include "arv3/core/card_highlight.h"

#include "platform/text/codepage.h"

namespace arv3 {

namespace {

void appendHighlighted(std::string& out, std::string_view text) {
    out += kHighlightOpen;
    out += text;
    out += kHighlightClose;
}

}  // namespace

std::string highlighted(std::string_view text) {
    std::string out;
    // The output size is known exactly in advance: the markup plus the text.
    out.reserve(kHighlightOpen.size() + text.size() + kHighlightClose.size());
    appendHighlighted(out, text);
    return out;
}

std::string SVALVAL(std::string_view PAR1, std::string_view PAR2) {
    if (PAR2.empty()) return std::string(PAR1);
    // Upper-casing keeps every length, so positions in the upper-cased copy
    // are positions in the text.
    const std::string text = text::upper1251(PAR1);
    const std::string search = text::upper1251(PAR2);
    std::string out;
    std::size_t from = 0;
    // Each search resumes right after a match. For "aaaaa" searched for "aa", matches are found at
    // 0 and 2, and the last "a" is copied as the tail.
    for (std::size_t at; (at = text.find(search, from)) != std::string::npos;
         from = at + search.size()) {
        // Spans are copied from PAR1, not from the upper-cased copy, so every match keeps its own
        // letters.
        out += PAR1.substr(from, at - from);
        appendHighlighted(out, PAR1.substr(at, search.size()));
    }
    out += PAR1.substr(from);
    return out;
}

std::string highlightFirst(std::string_view text, std::string_view search) {
    // An empty search would match at position 0, so it is treated as absent.
    const std::size_t at = search.empty() ? std::string_view::npos : text.find(search);
    if (at == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, at));
    appendHighlighted(out, text.substr(at, search.size()));
    out += text.substr(at + search.size());
    return out;
}

}  // namespace arv3
