// The duplicate steps' scans over a generated collection in which 1 % of the
// documents repeat an earlier one: documents per second of the search scan and
// of the removal scan (the pack excluded), the time of one sequential read of
// F11 and F19 of every record, and their ratios.
//
//   create_duplicate_bench [documents (100000)] [folder ($TMPDIR or /tmp)]
//
// base.db1 is 57,654 bytes a record: 100,000 documents take 5.8 GB while it
// runs. Everything is removed afterwards.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "bench/create/bench_support.h"
#include "collection/files.h"
#include "collection/structures.h"
#include "collection/table_structure.h"
#include "create/core/duplicate_scan.h"
#include "create/core/index_build.h"
#include "platform/table/create.h"
#include "platform/table/table.h"

namespace {

namespace files = collection::files;

using bench::check;
using bench::fail;
using bench::seconds;

// The fields of document k, the same whenever asked for.
void fill(table::Table& t, std::uint32_t k) {
    std::mt19937 rng(k);
    auto words = [&rng](std::size_t length) {
        static const char* const kWords[] = {"device", "method", "rotary", "plough", "the",
                                             "of",     "for",    "layer",  "signal", "valve"};
        std::string s;
        while (s.size() < length) s += std::string(s.empty() ? "" : " ") + kWords[rng() % 10];
        return s;
    };
    std::string number;
    for (int i = 0; i < 10; ++i) number += char('0' + rng() % 10);
    check(t.setString("F11", number));
    check(t.setString("F19", k % 3 ? "RU" : "DE"));
    check(t.setString("F54", words(100)));
    check(t.setString("F57", words(600)));
    check(t.setString("F71", words(60)));
    check(t.setString("EN54", words(80)));
}

std::uint32_t writeCollection(std::uint32_t documents) {
    check(table::createTable(std::string(files::kDocumentTable),
                             collection::toTableStructure(collection::kDocumentRecord)));
    auto db1 = table::Table::open(std::string(files::kDocumentTable));
    if (!db1) fail(db1.status().message());
    std::uint32_t repeated = 0;
    for (std::uint32_t n = 1; n <= documents; ++n) {
        check((*db1)->appendRecord(std::string(57654, ' '), table::CountWrite::Later));
        // Every hundredth document repeats one 37 records before it.
        const bool repeat = n % 100 == 0 && n > 37;
        fill(**db1, repeat ? n - 37 : n);
        repeated += repeat;
    }
    check((*db1)->writeCount());
    return repeated;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::Run run = bench::enterRunFolder(argc, argv);
    const std::uint32_t documents = run.documents;
    const std::filesystem::path& folder = run.folder;

    auto start = std::chrono::steady_clock::now();
    const std::uint32_t repeated = writeCollection(documents);
    auto db1 = table::Table::open(std::string(files::kDocumentTable));
    if (!db1) fail(db1.status().message());
    table::Table& t = **db1;
    if (!create::buildIndex(create::kIndexDefs[0], t, {})) fail("i11.hsx: the build failed");
    std::printf("collection: %u documents, %u repeated, written and indexed in %.1f s in %s\n",
                documents, repeated, seconds(start), folder.c_str());

    // One sequential read of F11 and F19 of every record.
    start = std::chrono::steady_clock::now();
    const int f11 = t.fieldIndex("F11"), f19 = t.fieldIndex("F19");
    std::string value;
    std::uint64_t bytes = 0;
    for (std::uint32_t n = 1; n <= documents; ++n) {
        t.goTo(n);
        check(t.readRaw(f11, value));
        bytes += value.size();
        check(t.readRaw(f19, value));
        bytes += value.size();
    }
    const double read = seconds(start);
    std::printf("read of F11 and F19: %.3f s (%llu bytes)\n", read, (unsigned long long)bytes);

    hsx::Snapshot index;
    for (const int mode : {create::kDuplicateSearch, create::kDuplicateRemoval}) {
        const bool search = mode == create::kDuplicateSearch;
        start = std::chrono::steady_clock::now();
        if (!create::numberIndexFits(index.load(std::string(files::kIndexF11)), index, t))
            fail("i11.hsx does not fit");
        std::string CNUMBER;
        auto scan = create::DuplicateScan::make(t, index, mode, CNUMBER);
        if (!scan) fail(scan.status().message());
        for (std::uint32_t n = 1; n <= documents; ++n) check(scan->scan(n));
        const double took = seconds(start);
        const std::size_t found = search ? scan->CDOUBLE().size() / (2 + 10 + 10) : scan->marked();
        std::printf("%s scan: %.3f s, %.0f documents/s, %zu %s; scan / read: %.2f\n",
                    search ? "search" : "removal", took, took > 0 ? documents / took : 0.0, found,
                    search ? "entries" : "marked", read > 0 ? took / read : 0.0);
        if (found != (search ? 2 * std::size_t(repeated) : repeated))
            fail("the scan found another number of duplicates");
    }

    db1.value().reset();
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    return 0;
}
