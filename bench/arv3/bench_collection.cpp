/*
 * Generates the texts of each benchmark document from its record number alone, then writes them
 * into two tables, their indexes and an FTS5 database inside one folder. documentText seeds a
 * Words generator from n, so the same n yields the same texts in buildTables, in
 * TrigramIndex::build and in fingerprint. prepareCollection compares a stamp of the document count
 * and a fingerprint of the generator against the stamp a finished build left. On a mismatch it
 * empties the folder and checks the free space. It then builds tables, indexes and FTS5 file with
 * the folder as current directory, and writes the stamp only after all of them succeed.
 */
#include "bench/arv3/bench_collection.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "arv3/core/search.h"
#include "bench/arv3/fts_trigram.h"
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

// Elapsed time in seconds on the monotonic clock, so a change of the wall clock during a build
// cannot skew the figures.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Syllable words of upper-case code page 1251 letters, frequent letters more
// than once, with now and then a number or a comma.
class Words {
  public:
    explicit Words(std::uint64_t seed) : rng_(seed) {}

    // Builds one to four syllables. Each is an optional leading consonant (three chances in four),
    // a vowel, and a trailing consonant one time in three, so a word is 1 to 12 bytes. The sizeof
    // minus one keeps each table's terminating NUL out of the draw.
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
        // Appends until the length is reached, so the text can overrun it by one token. A
        // separator is a comma and space one time in twelve, and one token in 25 is a number from
        // 0 to 9999 instead of a word.
        while (t.size() < length) {
            if (!t.empty()) t += pick(12) == 0 ? ", " : " ";
            t += pick(25) == 0 ? std::to_string(pick(10000)) : word();
        }
        if (!marker.empty()) {
            // The marker goes in front of the first space at or after a random position, so it
            // never splits a word. When no space follows, as in a one-word text, it is appended at
            // the end.
            const std::size_t at = t.find(' ', pick(t.size()));
            if (at == std::string::npos)
                t += " " + marker;
            else
                t.insert(at, " " + marker);
        }
        return t;
    }

    // Draws from 0 to n-1 by taking the generator's output modulo n; n must not be zero.
    std::size_t pick(std::size_t n) { return std::size_t(rng_() % n); }

  private:
    static constexpr char kVowels[] = "\xC0\xC0\xC5\xC5\xC8\xCE\xCE\xCE\xD3\xDB\xDF\xDE\xDD";
    static constexpr char kConsonants[] =
        "\xC1\xC2\xC3\xC4\xC6\xC7\xCA\xCB\xCB\xCC\xCD\xCD\xCF\xD0\xD0\xD1\xD1\xD2\xD2"
        "\xD4\xD5\xD6\xD7\xD8\xD9\xDC";
    // Seeded per document in documentText, so the sequence of draws, and with it every text, is
    // fixed by the document number.
    std::mt19937_64 rng_;
};

// Prints the failing step and the status message to stderr and passes the status on as a bool, so
// callers can chain steps with ||.
bool check(const table::Status& s, const char* what) {
    if (!s) std::fprintf(stderr, "search_bench: %s: %s\n", what, s.message().c_str());
    return bool(s);
}

}  // namespace

DocumentText documentText(std::uint32_t n) {
    // Each field below consumes draws from the same generator. Reordering or adding a pick changes
    // the texts of every later field and, through fingerprint, makes every kept collection be
    // rebuilt.
    Words words(0x9E3779B97F4A7C15ull * n + 1251);
    // Converted once per process; the markers and legal forms are kept in code page 1251, like the
    // generated words.
    static const std::string title = text::utf8ToCp1251(kTitleWord);
    static const std::string applicant = text::utf8ToCp1251(kApplicant);
    static const std::string forms[] = {text::utf8ToCp1251("ООО"), text::utf8ToCp1251("ОАО"),
                                        text::utf8ToCp1251("ЗАО")};
    DocumentText d;
    // Seven digits for n up to 7,899,999. For example, n = 37 gives "2100037", with country "RU"
    // (37 mod 3 is 1) and kind "C1" (37 is odd).
    d.number = std::to_string(2100000 + n);
    d.country = n % 3 == 0 ? "SU" : "RU";
    d.kind = n % 2 ? "C1" : "C2";
    char ipc[32];
    // An IPC-like code: a letter from A to H, two digits, a letter from A to Z, a space, a number
    // from 1 to 99, a slash and two digits. That is at most ten characters, well inside the
    // 32-byte buffer.
    std::snprintf(ipc, sizeof ipc, "%c%02zu%c %zu/%02zu", char('A' + words.pick(8)),
                  words.pick(100), char('A' + words.pick(26)), words.pick(99) + 1, words.pick(100));
    d.ipc = ipc;
    // Titles ask for 40 to 200 bytes; documents 37, 137, 237 and so on get the title marker.
    d.title = words.text(40 + words.pick(161), n % 100 == 37 ? title : std::string());
    // Documents 123, 623, 1123 and so on carry the applicant marker in the second legal form. Of
    // the rest, about one in three gets a text of person-like words, and the others a legal form
    // with a name of two joined words between the quote bytes.
    if (n % 500 == 123) {
        d.applicant = forms[1] + " \xAB" + applicant + "\xBB";
    } else if (words.pick(3) == 0) {
        d.applicant = words.text(15 + words.pick(30), {});  // persons
    } else {
        d.applicant = forms[words.pick(3)] + " \xAB" + words.word() + words.word() + "\xBB";
    }
    return d;
}

namespace {

namespace fs = std::filesystem;

// What tells one generator from another: the texts of the first documents, the
// table structures and the FTS5 schema.
std::string fingerprint() {
    // An FNV-1a style hash over everything that decides the content of the built files.
    std::uint64_t h = 0xcbf29ce484222325ull;
    // A separator byte is mixed in after each string, so ("ab", "c") and ("a", "bc") hash
    // differently.
    const auto mix = [&](std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
        h = (h ^ 0x1f) * 0x100000001b3ull;
    };
    // The first 500 documents stand for the generator: any change to Words or documentText that
    // shows in them changes the fingerprint.
    for (std::uint32_t n = 1; n <= 500; ++n) {
        const DocumentText d = documentText(n);
        for (const std::string* s :
             {&d.number, &d.country, &d.kind, &d.ipc, &d.title, &d.applicant})
            mix(*s);
    }
    // Field names and widths of both record layouts, so a change of table structure also
    // invalidates a kept collection.
    for (collection::Structure fields : {collection::Structure(collection::kDocumentRecord),
                                         collection::Structure(collection::kUpperCaseRecord)})
        for (const collection::FieldSpec& f : fields) {
            mix(f.name);
            mix(std::to_string(f.width));
        }
    mix(TrigramIndex::kSchema);
    char out[17];
    // Sixteen hex digits, zero padded; 17 bytes leave room for the terminating NUL.
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

constexpr const char* kStampFile = "collection.stamp";

// The line a finished build writes into the stamp file: for example the count 10000, a space and
// the 16-digit fingerprint.
std::string stampOf(std::uint32_t documents) {
    return std::to_string(documents) + " " + fingerprint();
}

// Writes base.db1, base.db2 and the eleven indexes into the current folder.
bool buildTables(std::uint32_t documents, BuildTimes& times) {
    auto start = Clock::now();
    // Both tables are created empty, then opened in the work areas under their aliases. The ||
    // chain stops at the first failing step, and check has already printed which one.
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
    // Each document appends one record to each table, so record n of both tables belongs to
    // document n, the same number the FTS5 database uses as rowid. The main table takes the UTF-8
    // forms of title and applicant; the upper-case table takes the code page 1251 ones. A failure
    // at any step skips the rest and stops the build.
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
        bool failed = false;
        // An index definition with area 1 reads the main table; any other area reads the
        // upper-case table.
        table::Table& t = def.area == 1 ? main : upper;
        const auto added = create::buildIndex(
            def, t,
            {.pump = {}, .addFailed = [&](std::uint32_t) { failed = true; }, .beforeClose = {}});
        // An index counts as built only when no add failed and the builder reports a whole index
        // holding exactly one entry per document.
        if (failed || !added || !added->whole || added->added != documents) {
            std::fprintf(stderr, "search_bench: %s: the build stopped\n",
                         std::string(def.file).c_str());
            return false;
        }
        ++times.indexCount;
    }
    times.indexes = secondsSince(start);
    // Releases both tables before the FTS5 build starts.
    areas.closeAll();
    return true;
}

}  // namespace

bool prepareCollection(const std::string& folder, std::uint32_t documents, BuildTimes& times) {
    // Zeroed first, so built stays false when a kept collection is reused.
    times = {};
    std::error_code error;
    fs::create_directories(folder, error);
    const std::string stamp = stampOf(documents);
    {
        std::ifstream in(fs::path(folder) / kStampFile);
        std::string kept;
        // Only a stamp file whose first line equals this size and fingerprint lets the folder be
        // reused untouched; a missing or unreadable file counts as a mismatch.
        if (std::getline(in, kept) && kept == stamp) return true;
    }
    // Whatever stands there belongs to another size or generator.
    for (const auto& entry : fs::directory_iterator(folder, error)) fs::remove_all(entry, error);
    // For example, 100,000 documents need 100,000 × 66,819 = 6,681,900,000 bytes. The check asks
    // for 2 GiB more on top, about 8.83 GB free.
    const std::uint64_t needed = std::uint64_t(documents) * kBytesPerDocument;
    if (fs::space(folder, error).available < needed + (std::uint64_t(2) << 30)) {
        std::fprintf(stderr, "search_bench: %s: %.1f GB free, %u documents need %.1f GB\n",
                     folder.c_str(), fs::space(folder, error).available / 1e9, documents,
                     needed / 1e9);
        return false;
    }
    const fs::path back = fs::current_path();
    // The builders write by relative file names, so the build runs with the folder as current
    // directory; the old directory is restored afterwards whatever the outcome.
    fs::current_path(folder);
    bool ok = buildTables(documents, times);
    if (ok) {
        const auto start = Clock::now();
        TrigramIndex fts;
        // The FTS5 file is built only after the tables succeed, and its time is measured
        // separately.
        ok = fts.build(kFtsFile, documents);
        times.fts = secondsSince(start);
    }
    fs::current_path(back);
    if (!ok) return false;
    // Written last, so a build cut short leaves no stamp, and the next run clears the folder and
    // starts over.
    std::ofstream(fs::path(folder) / kStampFile) << stamp << "\n";
    times.built = true;
    return true;
}

}  // namespace bench
