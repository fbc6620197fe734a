/*
 * Draws the search benchmark's query mix from the generated collection's own texts with one seeded
 * generator, so the same size and seed always give the same queries. drawMix first counts trigrams
 * and words over an even sample of titles. It then fills the groups in the order of Group,
 * kQueriesPerGroup each, from a single Drawer whose random stream is used up in that order, so
 * reordering the steps changes every later query. criteriaOf turns a query into search criteria,
 * encode and decode carry it as one line of hex fields, and describe prints it.
 */
#include "bench/arv3/search_mix.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <sstream>

#include "bench/arv3/bench_collection.h"
#include "platform/text/codepage.h"

namespace bench {

namespace {

// The values index mixGroups(), so the two orders must stay the same.
enum Group {
    kSubstringGroup,
    kTrigramGroup,
    kWordGroup,
    kRareGroup,
    kNoMatchGroup,
    kTitleApplicantGroup,
    kTitleCountryGroup,
    kApplicantGroup,
    kNumberGroup,
};

// Documents whose texts give the frequencies, spread over the collection.
constexpr std::uint32_t kSample = 20000;
// The frequent trigrams and words are drawn from the top of their lists.
constexpr std::size_t kTop = 60;

// Only bytes at or above 0xC0 count as letters; digits, Latin letters, spaces and punctuation
// split words.
bool letter(char c) {
    return static_cast<unsigned char>(c) >= 0xC0;
}

// Strips spaces at both ends only, and an all-space string gives an empty one; for "  AB " b is 2,
// the last non-space is 3, and the result is substr(2, 2) = "AB".
std::string trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Words of letters only.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    // The appended space flushes the last word.
    for (char c : text + ' ') {
        if (letter(c)) {
            w += c;
        } else {
            if (!w.empty()) out.push_back(w);
            w.clear();
        }
    }
    return out;
}

// Owns the one random stream; each pick uses one value, so the order of calls fixes every later
// result.
class Drawer {
  public:
    Drawer(std::uint32_t documents, std::uint64_t seed) : documents_(documents), rng_(seed) {}

    // n must be nonzero.
    std::size_t pick(std::size_t n) { return std::size_t(rng_() % n); }
    // Document numbers run from 1 to documents.
    DocumentText document() { return documentText(1 + std::uint32_t(pick(documents_))); }

    // A word of `text` of at least `least` letters; empty when it has none.
    std::string word(const std::string& text, std::size_t least) {
        std::vector<std::string> words = wordsOf(text);
        std::erase_if(words, [&](const std::string& w) { return w.size() < least; });
        return words.empty() ? std::string() : words[pick(words.size())];
    }

    // `count` of the `kTop` most frequent keys, without repeats.
    std::vector<std::string> fromTop(const std::map<std::string, int>& counts, int count) {
        std::vector<std::pair<int, std::string>> byCount;
        // Negated counts make the ascending sort put the most frequent first, with ties in key
        // order.
        for (const auto& [key, n] : counts) byCount.push_back({-n, key});
        std::sort(byCount.begin(), byCount.end());
        // With 500 keys, only the 60 most frequent stay; with fewer keys than count, fewer keys
        // come back.
        byCount.resize(std::min(byCount.size(), kTop));
        std::vector<std::string> out;
        while (int(out.size()) < count && !byCount.empty()) {
            const std::size_t i = pick(byCount.size());
            out.push_back(byCount[i].second);
            byCount.erase(byCount.begin() + std::ptrdiff_t(i));
        }
        return out;
    }

    std::uint32_t documents() const { return documents_; }

  private:
    std::uint32_t documents_;
    std::mt19937_64 rng_;
};

void add(std::vector<MixQuery>& mix, int group, Shape shape, std::string first,
         std::string second = {}) {
    mix.push_back({group, shape, std::move(first), std::move(second)});
}

// Substrings that occur in no title: title pieces with one letter changed,
// checked against every title of the collection.
std::vector<std::string> noMatches(Drawer& d, int count) {
    std::vector<std::string> out;
    // Works in batches of 40 candidates, each batch costing one pass over every title, until count
    // candidates found in no title are gathered.
    while (int(out.size()) < count) {
        std::vector<std::string> tries;
        while (tries.size() < 40) {
            const std::string title = d.document().title;
            // Lengths 5 to 10.
            const std::size_t length = 5 + d.pick(6);
            if (title.size() < length) continue;
            std::string s = trimmed(title.substr(d.pick(title.size() - length + 1), length));
            // Trimming spaces can leave fewer than 5 bytes; such pieces are redrawn.
            if (s.size() < 5) continue;
            // The position runs from 1 to size - 2, so the first and last bytes stay as they were.
            const std::size_t at = 1 + d.pick(s.size() - 2);
            char c;
            // A capital the texts hold (not Й or Ъ), other than the one there.
            do c = char(0xC0 + d.pick(32));
            while (c == s[at] || c == '\xC9' || c == '\xDA');
            s[at] = c;
            tries.push_back(s);
        }
        // A candidate found in any title is dropped; the others are kept in batch order.
        std::vector<bool> found(tries.size());
        for (std::uint32_t n = 1; n <= d.documents(); ++n) {
            const std::string title = documentText(n).title;
            for (std::size_t i = 0; i < tries.size(); ++i)
                if (!found[i] && title.find(tries[i]) != std::string::npos) found[i] = true;
        }
        for (std::size_t i = 0; i < tries.size() && int(out.size()) < count; ++i)
            if (!found[i]) out.push_back(tries[i]);
    }
    return out;
}

}  // namespace

const std::vector<std::string>& mixGroups() {
    static const std::vector<std::string> names = {
        "substring 3-12",  "frequent trigram", "frequent word", "rare word", "no match",
        "title+applicant", "title+country",    "applicant",     "number",
    };
    return names;
}

std::vector<MixQuery> drawMix(std::uint32_t documents, std::uint64_t seed) {
    Drawer d(documents, seed);
    const int k = kQueriesPerGroup;
    std::vector<MixQuery> mix;

    // Frequencies over a sample spread evenly over the collection.
    std::map<std::string, int> trigrams, words;
    // Each key's count is its number of occurrences in the sampled titles.
    const std::uint32_t sample = std::min(kSample, documents);
    for (std::uint32_t i = 0; i < sample; ++i) {
        const std::string title =
            documentText(1 + std::uint32_t(std::uint64_t(i) * documents / sample)).title;
        // Only runs of three letters count as trigrams, so none spans a space or a digit.
        for (std::size_t at = 0; at + 3 <= title.size(); ++at)
            if (letter(title[at]) && letter(title[at + 1]) && letter(title[at + 2]))
                ++trigrams[title.substr(at, 3)];
        for (const std::string& w : wordsOf(title)) ++words[w];
    }

    while (int(mix.size()) < k) {
        const std::string title = d.document().title;
        // Lengths 3 to 12, as the group's name says; trimmed pieces shorter than 3 are redrawn.
        const std::size_t length = 3 + d.pick(10);
        if (title.size() < length) continue;
        std::string s = trimmed(title.substr(d.pick(title.size() - length + 1), length));
        if (s.size() >= 3) add(mix, kSubstringGroup, Shape::Title, s);
    }
    for (const std::string& t : d.fromTop(trigrams, k)) add(mix, kTrigramGroup, Shape::Title, t);
    std::map<std::string, int> longWords, rare;
    for (const auto& [w, n] : words) {
        if (w.size() >= 4) longWords[w] = n;
        // Rare means six or more letters and seen once in the sample, which need not mean once in
        // the collection.
        if (w.size() >= 6 && n == 1) rare[w] = n;
    }
    for (const std::string& w : d.fromTop(longWords, k)) add(mix, kWordGroup, Shape::Title, w);
    {
        std::vector<std::string> once;
        for (const auto& [w, n] : rare) once.push_back(w);
        // Gives fewer than k queries when there are fewer rare words, and none repeats.
        for (int i = 0; i < k && !once.empty(); ++i) {
            const std::size_t at = d.pick(once.size());
            add(mix, kRareGroup, Shape::Title, once[at]);
            once.erase(once.begin() + std::ptrdiff_t(at));
        }
    }
    for (const std::string& s : noMatches(d, k)) add(mix, kNoMatchGroup, Shape::Title, s);
    // A document without a word of four or more letters in both title and applicant is skipped,
    // and a new one is drawn.
    for (int i = 0; i < k;) {
        const DocumentText doc = d.document();
        const std::string t = d.word(doc.title, 4), a = d.word(doc.applicant, 4);
        if (t.empty() || a.empty()) continue;
        add(mix, kTitleApplicantGroup, Shape::TitleApplicant, t, a);
        ++i;
    }
    for (int i = 0; i < k;) {
        const DocumentText doc = d.document();
        const std::string t = d.word(doc.title, 4);
        if (t.empty()) continue;
        add(mix, kTitleCountryGroup, Shape::TitleCountry, t, doc.country);
        ++i;
    }
    for (int i = 0; i < k;) {
        const std::string a = d.word(d.document().applicant, 4);
        if (a.empty()) continue;
        add(mix, kApplicantGroup, Shape::Applicant, a);
        ++i;
    }
    for (int i = 0; i < k; ++i) {
        const std::string number = d.document().number;
        // Even turns use the whole number, and odd ones a piece of 4 to 6 characters.
        if (i % 2 == 0) {
            add(mix, kNumberGroup, Shape::Number, number);
        } else {
            const std::size_t length = 4 + d.pick(3);
            add(mix, kNumberGroup, Shape::Number,
                number.substr(d.pick(number.size() - length + 1), length));
        }
    }
    // A separate generator, seeded with seed + 1, shuffles the mix, so the order depends only on
    // the seed and the mix.
    std::shuffle(mix.begin(), mix.end(), std::mt19937_64(seed + 1));
    return mix;
}

// The title shapes set L_SC_F54 with CF54, the applicant shape sets L_SC_MPG, and the number shape
// sets no flag.
arv3::SearchCriteria criteriaOf(const MixQuery& q) {
    arv3::SearchCriteria c;
    switch (q.shape) {
        case Shape::Title:
            c.CF54 = q.first;
            c.L_SC_F54 = true;
            break;
        case Shape::TitleApplicant:
            c.CF54 = q.first;
            c.L_SC_F54 = true;
            c.CZAYAV = q.second;
            break;
        case Shape::TitleCountry:
            c.CF54 = q.first;
            c.L_SC_F54 = true;
            c.CCOUNTRY = q.second;
            break;
        case Shape::Applicant:
            c.CZAYAV = q.first;
            c.L_SC_MPG = true;
            break;
        case Shape::Number:
            c.CNUMDOC = q.first;
            break;
    }
    return c;
}

namespace {

// Two lowercase digits per byte; an empty string becomes "-", so the line always keeps four
// space-separated fields.
std::string hex(const std::string& s) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// Inverse of hex: "-" gives an empty string, an odd length fails, and "c0" gives the byte 12 * 16
// + 0 = 192.
bool unhex(const std::string& h, std::string& out) {
    out.clear();
    if (h == "-") return true;
    if (h.size() % 2) return false;
    for (std::size_t i = 0; i < h.size(); i += 2) {
        const auto v = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        out += char(v(h[i]) * 16 + v(h[i + 1]));
    }
    return true;
}

}  // namespace

std::string encode(const MixQuery& q) {
    return std::to_string(q.group) + " " + std::to_string(int(q.shape)) + " " + hex(q.first) + " " +
           hex(q.second);
}

bool decode(const std::string& line, MixQuery& q) {
    std::istringstream in(line);
    int shape = 0;
    std::string a, b;
    // Number is the last Shape, so shapes above it or below zero are refused, as is a line with
    // fewer than four fields.
    if (!(in >> q.group >> shape >> a >> b) || shape < 0 || shape > int(Shape::Number))
        return false;
    q.shape = Shape(shape);
    return unhex(a, q.first) && unhex(b, q.second);
}

std::string describe(const MixQuery& q) {
    // Texts are held in code page 1251 and converted to UTF-8 for printing; the second text is
    // shown only when it is nonempty.
    std::string s = "\"" + text::cp1251ToUtf8(q.first) + "\"";
    if (!q.second.empty()) s += " + \"" + text::cp1251ToUtf8(q.second) + "\"";
    return s;
}

}  // namespace bench
