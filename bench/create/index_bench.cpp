// The index step's work over a generated collection, without its fixed waits:
// documents per second for all eleven indexes, the time of one sequential read
// of the eleven indexed fields, and their ratio.
//
//   create_index_bench [documents (100000)] [folder ($TMPDIR or /tmp)]
//
// The collection is written with the table engine (base.db1 is 57,654 bytes a
// record, so 100,000 documents take 5.8 GB); the indexed fields get texts of
// realistic lengths, the others stay blank. Everything is removed afterwards.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/create/bench_support.h"
#include "collection/files.h"
#include "collection/structures.h"
#include "collection/table_structure.h"
#include "create/core/index_build.h"
#include "platform/table/create.h"
#include "platform/table/table.h"

namespace {

namespace files = collection::files;
using bench::check;
using bench::fail;
using bench::seconds;

// Words of a patent text, in Latin and in upper-case code page 1251.
class TextMaker {
  public:
    // Returns text of exactly `length` bytes, built from random words of the Latin list joined by
    // single spaces; `cyrillic` does the same with the code page 1251 list.
    std::string latin(std::size_t length) { return text(length, kLatin); }
    std::string cyrillic(std::size_t length) { return text(length, kCyrillic); }
    // Draws one random digit per character, so `digits(10)` gives a ten-digit number such as the
    // F11 values.
    std::string digits(std::size_t length) {
        std::string s;
        while (s.size() < length) s += char('0' + rng_() % 10);
        return s;
    }
    // Formats a code such as "B07K 12/05": a letter A to H, two digits, a letter A to Z, then a
    // group 1 to 99 and a two-digit subgroup. At most ten characters, well inside the 32-byte
    // buffer.
    std::string ipc() {
        char code[32];
        std::snprintf(code, sizeof code, "%c%02u%c %u/%02u", char('A' + rng_() % 8),
                      unsigned(rng_() % 100), char('A' + rng_() % 26), unsigned(rng_() % 99 + 1),
                      unsigned(rng_() % 100));
        return code;
    }

  private:
    static constexpr const char* kLatin[] = {"device", "method", "rotary", "share", "plough",
                                             "the",    "of",     "for",    "and",   "with",
                                             "layer",  "signal", "engine", "valve", "a"};
    static constexpr const char* kCyrillic[] = {"\xD1\xCF\xCE\xD1\xCE\xC1",
                                                "\xD3\xD1\xD2\xD0\xCE\xC9\xD1\xD2\xC2\xCE",
                                                "\xC8",
                                                "\xC4\xCB\xDF",
                                                "\xCF\xCB\xD3\xC3",
                                                "\xCA\xCB\xC0\xCF\xC0\xCD",
                                                "\xC8\xC2\xC0\xCD\xCE\xC2"};
    // N is deduced from the array, so one template serves both word lists. The loop may overshoot
    // by a word, and `resize` cuts that word: length 5 with "device" gives "devic". A length of
    // zero gives an empty string.
    template <std::size_t N>
    std::string text(std::size_t length, const char* const (&words)[N]) {
        std::string s;
        while (s.size() < length) {
            if (!s.empty()) s += ' ';
            s += words[rng_() % N];
        }
        s.resize(length);
        return s;
    }
    // Fixed seed, and all methods draw from this one generator, so the same document count and
    // call order always reproduce the same texts.
    std::mt19937 rng_{1251};
};

// Appends one record to each table per document, so record n of the document table and record n of
// the upper-case table belong together. Fields not set here stay blank. Both tables close when
// this returns.
void writeCollection(std::uint32_t documents) {
    check(table::createTable(std::string(files::kDocumentTable),
                             collection::toTableStructure(collection::kDocumentRecord)));
    check(table::createTable(std::string(files::kUpperCaseTable),
                             collection::toTableStructure(collection::kUpperCaseRecord)));
    auto db1 = table::Table::open(std::string(files::kDocumentTable));
    auto db2 = table::Table::open(std::string(files::kUpperCaseTable));
    if (!db1 || !db2) fail("cannot open the new tables");
    TextMaker make;
    for (std::uint32_t n = 1; n <= documents; ++n) {
        table::Table& d = **db1;
        check(d.append());
        check(d.setString("F11", make.digits(10)));
        // F13 alternates by parity; F19 is SU for every third document and RU otherwise.
        check(d.setString("F13", n % 2 ? "A1" : "C2"));
        check(d.setString("F19", n % 3 ? "RU" : "SU"));
        // The first code is kept so that F51_1 repeats the first of the three codes in F51.
        const std::string first = make.ipc();
        check(d.setString("F51", "[7] " + first + "; " + make.ipc() + "; " + make.ipc()));
        check(d.setString("F51_1", first));
        check(d.setString("EN54", make.latin(80)));
        check(d.setString("EN57", make.latin(900)));
        table::Table& u = **db2;
        check(u.append());
        check(u.setString("F71R", make.cyrillic(60)));
        check(u.setString("F72R", make.cyrillic(80)));
        check(u.setString("F54R", make.cyrillic(100)));
        check(u.setString("F57R", make.cyrillic(1200)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Run run = bench::enterRunFolder(argc, argv);
    const std::uint32_t documents = run.documents;
    const std::filesystem::path& folder = run.folder;

    auto start = std::chrono::steady_clock::now();
    writeCollection(documents);
    std::printf("collection: %u documents written in %.1f s in %s\n", documents, seconds(start),
                folder.c_str());

    // Slot 0 holds the document table and slot 1 the upper-case table, matching an index
    // definition's area 1 or 2 through `area - 1`.
    std::unique_ptr<table::Table> tables[2];
    for (int i = 0; i < 2; ++i) {
        auto t = table::Table::open(
            std::string(i == 0 ? files::kDocumentTable : files::kUpperCaseTable));
        if (!t) fail(t.status().message());
        tables[i] = std::move(t.value());
    }

    // One sequential read of the eleven fields, as the indexes read them.
    start = std::chrono::steady_clock::now();
    std::string value;
    std::uint64_t bytes = 0;
    // Each field is read over every record in a pass of its own, column after column, as each
    // index build reads only its own field. `bytes` totals the raw field lengths.
    for (int i = 0; i < 2; ++i) {
        table::Table& t = *tables[i];
        std::vector<int> fields;
        for (const create::IndexDef& def : create::kIndexDefs)
            if (def.area == i + 1) fields.push_back(t.fieldIndex(def.field));
        for (int field : fields) {
            for (t.goTo(1); !t.eof(); check(t.skip(1))) {
                check(t.readRaw(field, value));
                bytes += value.size();
            }
        }
    }
    const double read = seconds(start);

    start = std::chrono::steady_clock::now();
    // Indexes are built in list order. A build counts as stopped if `addFailed` fires, no result
    // comes back, the result is not whole, or fewer or more than `documents` texts were added.
    for (const create::IndexDef& def : create::kIndexDefs) {
        bool failed = false;
        const auto added = create::buildIndex(
            def, *tables[def.area - 1],
            {.pump = {}, .addFailed = [&](std::uint32_t) { failed = true; }, .beforeClose = {}});
        if (failed || !added || !added->whole || added->added != documents)
            fail(std::string(def.file) + ": the build stopped");
    }
    const double index = seconds(start);

    std::printf("read of the eleven fields: %.2f s (%.0f MB)\n", read, double(bytes) / 1e6);
    std::printf("eleven indexes: %.2f s, %.0f documents/s (fixed waits excluded)\n", index,
                index > 0 ? documents / index : 0.0);
    // A ratio above 1 means indexing took longer than the plain read of the same fields.
    std::printf("indexing / read: %.2f\n", read > 0 ? index / read : 0.0);

    // The tables are closed first and the working directory is left, so the folder is neither open
    // nor current when it is removed.
    for (auto& t : tables) t.reset();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    return 0;
}
