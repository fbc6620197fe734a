// Speed of TO_SEARCH over a generated collection, warm: a strict and a loose
// title search, an applicant search, a number search and title with country,
// each as median and 95th percentile of repeated runs, beside the same
// substring searches answered by SQLite FTS5 with the trigram tokenizer over
// the same texts. The indexes are built as the builder builds them. Prints the
// peak memory of the process. Figures are printed, never judged.
//
//   search_bench [documents (100000)] [folder ($TMPDIR or /tmp)]
//
// base.db1 is 57,654 bytes a record: 100,000 documents take about 6.5 GB with
// base.db2. When the folder's disk has less free, fewer documents are built and
// a note says so. Everything is removed afterwards.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "arv3/core/search.h"
#include "bench/arv3/bench_collection.h"
#include "bench/arv3/fts_trigram.h"
#include "collection/structures.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 30;
// Record widths of base.db1 and base.db2, with room for the indexes.
constexpr std::uintmax_t kBytesPerDocument = 57654 + 7201 + 1024;

struct Latency {
    double median = 0, p95 = 0;
    long rows = 0;
};

// Runs `search` once to warm up, then kRuns times; `search` returns its rows.
Latency measure(const std::function<long()>& search) {
    Latency l;
    l.rows = search();
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        search();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    l.median = ms[ms.size() / 2];
    l.p95 = ms[std::size_t(std::ceil(0.95 * double(ms.size()))) - 1];
    return l;
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Case {
    const char* name;
    arv3::SearchCriteria criteria;
    std::string ftsColumn;  // UTF-8 query of the same substring test
    std::string ftsText;
    std::string ftsCountry;
};

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t documents = argc > 1 ? std::uint32_t(std::strtoul(argv[1], nullptr, 10)) : 100000;
    const char* tmp = std::getenv("TMPDIR");
    const fs::path folder = fs::path(argc > 2 ? argv[2] : (tmp && *tmp ? tmp : "/tmp")) /
                            ("search_bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            table::WorkAreas::instance().closeAll();
            std::error_code ignored;
            fs::current_path("/", ignored);
            fs::remove_all(dir, ignored);
        }
    } cleanup{folder};

    const std::uintmax_t available = fs::space(folder).available;
    if (available < documents * kBytesPerDocument) {
        const auto fits = std::uint32_t(available / kBytesPerDocument * 8 / 10);
        std::printf("note: %.1f GB free in %s; %u documents instead of %u\n", available / 1e9,
                    folder.c_str(), fits, documents);
        documents = fits;
    }
    if (documents < 1000) {
        std::fprintf(stderr, "search_bench: too little room for a collection\n");
        return 1;
    }

    bench::BuildTimes times;
    if (!bench::buildCollection(documents, times)) return 1;
    std::printf("documents %u\n", documents);
    std::printf("tables written %.1f s\n", times.tables);
    std::printf("indexes %d built %.2f s, %.0f documents/s per index\n", times.indexCount,
                times.indexes,
                times.indexes > 0 ? documents * times.indexCount / times.indexes : 0);

    const auto cp = [](const char* utf8) { return text::utf8ToCp1251(utf8); };
    const std::string number = std::to_string(2100000 + documents * 3 / 4);
    std::vector<Case> cases(5);
    cases[0] = {"strict title", {}, "title", bench::kTitleWord, {}};
    cases[0].criteria.CF54 = cp(bench::kTitleWord);
    cases[0].criteria.L_SC_F54 = true;
    cases[1] = {"loose title", {}, "title", bench::kTitleWord, {}};
    cases[1].criteria.CF54 = cp(bench::kTitleWord);
    cases[2] = {"applicant", {}, "applicant", bench::kApplicant, {}};
    cases[2].criteria.CZAYAV = cp(bench::kApplicant);
    cases[2].criteria.L_SC_MPG = true;
    cases[3] = {"number", {}, "number", number, {}};
    cases[3].criteria.CNUMDOC = number;
    cases[4] = {"title + country", {}, "title", bench::kTitleWord, "SU"};
    cases[4].criteria.CF54 = cp(bench::kTitleWord);
    cases[4].criteria.L_SC_F54 = true;
    cases[4].criteria.CCOUNTRY = "SU";

    arv3::SearchContext context;
    context.readOnlyMedium = true;  // the cap from NSTRMAS, 0: no cap
    context.BASEDIR = folder.string() + "/";
    context.tables = arv3::SearchTables::fromWorkAreas();
    std::vector<Latency> own;
    for (const Case& c : cases) {
        own.push_back(measure([&] {
            arv3::SearchHistory history;
            arv3::ShownResult shown;
            arv3::TO_SEARCH(c.criteria, history, shown, context);
            return long(shown.Grid_1.size());
        }));
    }
    const long peakSearch = peakKb();
    table::WorkAreas::instance().closeAll();

    auto start = Clock::now();
    bench::TrigramIndex fts;
    if (!fts.build((folder / "fts.sqlite").string(), documents)) return 1;
    const double ftsBuild = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("fts5 trigram built %.2f s, %.0f documents/s, %.0f MB\n", ftsBuild,
                documents / ftsBuild, fs::file_size(folder / "fts.sqlite") / 1e6);

    std::printf("%-16s %8s %10s %10s | %8s %10s %10s | %7s\n", "search", "rows", "median ms",
                "p95 ms", "fts rows", "median ms", "p95 ms", "ratio");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Latency f = measure([&] { return fts.search(c.ftsColumn, c.ftsText, c.ftsCountry); });
        std::printf("%-16s %8ld %10.2f %10.2f | %8ld %10.2f %10.2f | %7.2f\n", c.name, own[i].rows,
                    own[i].median, own[i].p95, f.rows, f.median, f.p95,
                    f.median > 0 ? own[i].median / f.median : 0.0);
    }
    std::printf(
        "(ratio: TO_SEARCH median / FTS5 median; the loose title search keeps every "
        "signature candidate, FTS5 answers it exactly)\n");
    std::printf("goal strict title under 30 ms warm: %.2f ms\n", own[0].median);
    std::printf("peak memory after the searches %ld KB, at the end %ld KB\n", peakSearch, peakKb());
    return 0;
}
