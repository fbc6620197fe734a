#include "bench/arv3/bench_collection.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "arv3/core/search.h"
#include "collection/files.h"
#include "collection/structures.h"
#include "collection/table_creation.h"
#include "create/core/index_build.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;
namespace files = collection::files;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Syllable words of upper-case code page 1251 letters, frequent letters more
// than once, with now and then a number or a comma.
class Words {
  public:
    explicit Words(std::uint64_t seed) : rng_(seed) {}

    std::string word() {
        std::string w;
        for (std::size_t s = 0, n = 1 + pick(4); s < n; ++s) {
            if (pick(4) != 0) w += kConsonants[pick(sizeof kConsonants - 1)];
            w += kVowels[pick(sizeof kVowels - 1)];
            if (pick(3) == 0) w += kConsonants[pick(sizeof kConsonants - 1)];
        }
        return w;
    }

    // Words up to about `length` bytes, `marker` (unless empty) at a word
    // boundary among them.
    std::string text(std::size_t length, const std::string& marker) {
        std::string t;
        while (t.size() < length) {
            if (!t.empty()) t += pick(12) == 0 ? ", " : " ";
            t += pick(25) == 0 ? std::to_string(pick(10000)) : word();
        }
        if (!marker.empty()) {
            const std::size_t at = t.find(' ', pick(t.size()));
            if (at == std::string::npos)
                t += " " + marker;
            else
                t.insert(at, " " + marker);
        }
        return t;
    }

    std::size_t pick(std::size_t n) { return std::size_t(rng_() % n); }

  private:
    static constexpr char kVowels[] = "\xC0\xC0\xC5\xC5\xC8\xCE\xCE\xCE\xD3\xDB\xDF\xDE\xDD";
    static constexpr char kConsonants[] =
        "\xC1\xC2\xC3\xC4\xC6\xC7\xCA\xCB\xCB\xCC\xCD\xCD\xCF\xD0\xD0\xD1\xD1\xD2\xD2"
        "\xD4\xD5\xD6\xD7\xD8\xD9\xDC";
    std::mt19937_64 rng_;
};

bool check(const table::Status& s, const char* what) {
    if (!s) std::fprintf(stderr, "search_bench: %s: %s\n", what, s.message().c_str());
    return bool(s);
}

}  // namespace

DocumentText documentText(std::uint32_t n) {
    Words words(0x9E3779B97F4A7C15ull * n + 1251);
    static const std::string title = text::utf8ToCp1251(kTitleWord);
    static const std::string applicant = text::utf8ToCp1251(kApplicant);
    static const std::string forms[] = {text::utf8ToCp1251("ООО"), text::utf8ToCp1251("ОАО"),
                                        text::utf8ToCp1251("ЗАО")};
    DocumentText d;
    d.number = std::to_string(2100000 + n);
    d.country = n % 3 == 0 ? "SU" : "RU";
    d.kind = n % 2 ? "C1" : "C2";
    char ipc[32];
    std::snprintf(ipc, sizeof ipc, "%c%02zu%c %zu/%02zu", char('A' + words.pick(8)),
                  words.pick(100), char('A' + words.pick(26)), words.pick(99) + 1, words.pick(100));
    d.ipc = ipc;
    d.title = words.text(40 + words.pick(161), n % 100 == 37 ? title : std::string());
    if (n % 500 == 123) {
        d.applicant = forms[1] + " \xAB" + applicant + "\xBB";
    } else if (words.pick(3) == 0) {
        d.applicant = words.text(15 + words.pick(30), {});  // persons
    } else {
        d.applicant = forms[words.pick(3)] + " \xAB" + words.word() + words.word() + "\xBB";
    }
    return d;
}

bool buildCollection(std::uint32_t documents, BuildTimes& times) {
    auto start = Clock::now();
    auto& areas = table::WorkAreas::instance();
    if (!check(collection::createEmptyTable(files::kDocumentTable, collection::kDocumentRecord),
               "base.db1") ||
        !check(collection::createEmptyTable(files::kUpperCaseTable, collection::kUpperCaseRecord),
               "base.db2") ||
        !check(areas.use(arv3::kDocumentArea, std::string(files::kDocumentTable),
                         arv3::kDocumentAlias),
               "open base.db1") ||
        !check(areas.use(arv3::kUpperCaseArea, std::string(files::kUpperCaseTable),
                         arv3::kUpperCaseAlias),
               "open base.db2")) {
        return false;
    }
    table::Table& main = *areas.at(arv3::kDocumentArea);
    table::Table& upper = *areas.at(arv3::kUpperCaseArea);
    for (std::uint32_t n = 1; n <= documents; ++n) {
        const DocumentText d = documentText(n);
        table::Status s = main.append();
        if (s) s = upper.append();
        if (s) s = main.setString(arv3::field::F11, d.number);
        if (s) s = main.setString(arv3::field::F19, d.country);
        if (s) s = main.setString(arv3::field::F13, d.kind);
        if (s) s = main.setString(arv3::field::F51_1, d.ipc);
        if (s) s = main.setString(arv3::field::F54, text::cp1251ToUtf8(d.title));
        if (s) s = main.setString(arv3::field::F71, text::cp1251ToUtf8(d.applicant));
        if (s) s = upper.setString(arv3::field::F54R, d.title);
        if (s) s = upper.setString(arv3::field::F71R, d.applicant);
        if (!check(s, "writing a document")) return false;
    }
    times.tables = secondsSince(start);

    start = Clock::now();
    for (const create::IndexDef& def : create::kIndexDefs) {
        if (def.file != files::kIndexF54 && def.file != files::kIndexF71 &&
            def.file != files::kIndexF11)
            continue;
        bool failed = false;
        table::Table& t = def.area == 1 ? main : upper;
        const auto added = create::buildIndex(
            def, t,
            {.pump = {}, .addFailed = [&](std::uint32_t) { failed = true; }, .beforeClose = {}});
        if (failed || !added || !added->whole || added->added != documents) {
            std::fprintf(stderr, "search_bench: %s: the build stopped\n",
                         std::string(def.file).c_str());
            return false;
        }
        ++times.indexCount;
    }
    times.indexes = secondsSince(start);
    return true;
}

}  // namespace bench
