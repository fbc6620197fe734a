// Speed of TO_SEARCH over a generated collection beside the same substring
// searches answered by SQLite FTS5 with the trigram tokenizer over the same
// texts. The indexes are built as the builder builds them; the searches keep
// values between them as the search program does. Three kinds of figures:
//   - warm: a strict and a loose title search, an applicant search, a number
//     search and title with country, each repeated, median and 95th
//     percentile;
//   - fresh: strict title searches for words not searched before in the run,
//     each once;
//   - first: opening the collection and its first search, in a process of
//     its own that opens the tables as the search program does (FTS5: one
//     that opens its database). Our process also runs every search above and
//     reports its peak memory.
// Figures are printed, never judged.
//
//   search_bench [documents (100000)] [folder ($TMPDIR or /tmp)]
//
// base.db1 is 57,654 bytes a record: 100,000 documents take about 6.5 GB with
// base.db2. When the folder's disk has less free, fewer documents are built and
// a note says so. Everything is removed afterwards.
#include <sys/resource.h>
#include <sys/wait.h>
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
#include "collection/files.h"
#include "collection/structures.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 30;
constexpr int kFreshWords = 30;
constexpr int kFirstRuns = 5;
// Record widths of base.db1 and base.db2, with room for the indexes.
constexpr std::uintmax_t kBytesPerDocument = 57654 + 7201 + 1024;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Latency {
    double median = 0, p95 = 0;
    long rows = 0;
};

Latency summary(std::vector<double> ms, long rows) {
    std::sort(ms.begin(), ms.end());
    Latency l;
    l.rows = rows;
    l.median = ms[ms.size() / 2];
    l.p95 = ms[std::size_t(std::ceil(0.95 * double(ms.size()))) - 1];
    return l;
}

// Runs `search` once to warm up, then kRuns times; `search` returns its rows.
Latency measure(const std::function<long()>& search) {
    const long rows = search();
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        search();
        ms.push_back(msSince(start));
    }
    return summary(std::move(ms), rows);
}

// Runs `search` once for each of `count` inputs; rows summed.
Latency measureOnce(int count, const std::function<long(int)>& search) {
    std::vector<double> ms;
    long rows = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = Clock::now();
        rows += search(i);
        ms.push_back(msSince(start));
    }
    return summary(std::move(ms), rows);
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

std::vector<Case> cases(std::uint32_t documents) {
    const auto cp = [](const char* utf8) { return text::utf8ToCp1251(utf8); };
    const std::string number = std::to_string(2100000 + documents * 3 / 4);
    std::vector<Case> c(5);
    c[0] = {"strict title", {}, "title", bench::kTitleWord, {}};
    c[0].criteria.CF54 = cp(bench::kTitleWord);
    c[0].criteria.L_SC_F54 = true;
    c[1] = {"loose title", {}, "title", bench::kTitleWord, {}};
    c[1].criteria.CF54 = cp(bench::kTitleWord);
    c[2] = {"applicant", {}, "applicant", bench::kApplicant, {}};
    c[2].criteria.CZAYAV = cp(bench::kApplicant);
    c[2].criteria.L_SC_MPG = true;
    c[3] = {"number", {}, "number", number, {}};
    c[3].criteria.CNUMDOC = number;
    c[4] = {"title + country", {}, "title", bench::kTitleWord, "SU"};
    c[4].criteria.CF54 = cp(bench::kTitleWord);
    c[4].criteria.L_SC_F54 = true;
    c[4].criteria.CCOUNTRY = "SU";
    return c;
}

// Title words (code page 1251) searched nowhere else: the longest word of
// titles spread over the collection, `offset` apart from another list's.
std::vector<std::string> freshWords(std::uint32_t documents, std::uint32_t offset) {
    std::vector<std::string> words;
    for (int k = 0; k < kFreshWords; ++k) {
        const std::uint32_t n =
            1 + (std::uint32_t(k) * (documents / kFreshWords) + offset) % documents;
        const std::string title = bench::documentText(n).title;
        std::string best;
        for (std::size_t at = 0; at < title.size();) {
            std::size_t end = title.find_first_of(" ,", at);
            if (end == std::string::npos) end = title.size();
            if (end - at > best.size()) best = title.substr(at, end - at);
            at = end + 1;
        }
        words.push_back(best);
    }
    return words;
}

arv3::SearchCriteria strictTitle(const std::string& word) {
    arv3::SearchCriteria c;
    c.CF54 = word;
    c.L_SC_F54 = true;
    return c;
}

// The search program's view of the collection in the current folder: its
// values kept and its shown result outlast each search, as the program's do.
struct Searcher {
    arv3::SearchContext context;
    arv3::SearchCache cache;
    arv3::ShownResult shown;

    explicit Searcher(const fs::path& folder) {
        context.readOnlyMedium = true;  // the cap from NSTRMAS, 0: no cap
        context.BASEDIR = folder.string() + "/";
        context.tables = arv3::SearchTables::fromWorkAreas();
        context.cache = &cache;
    }
    long operator()(const arv3::SearchCriteria& criteria) {
        arv3::SearchHistory history;  // so that every search offers its text afresh
        arv3::TO_SEARCH(criteria, history, shown, context);
        return long(shown.Grid_1.size());
    }
};

bool openTables() {
    namespace files = collection::files;
    auto& areas = table::WorkAreas::instance();
    return areas.use(arv3::kDocumentArea, std::string(files::kDocumentTable),
                     arv3::kDocumentAlias) &&
           areas.use(arv3::kUpperCaseArea, std::string(files::kUpperCaseTable),
                     arv3::kUpperCaseAlias);
}

// The process of its own (search_bench --first DOCUMENTS FOLDER): opens the
// tables, prints the time of its first search, runs every other search and
// prints its peak memory.
int firstSearchProcess(std::uint32_t documents, const fs::path& folder) {
    fs::current_path(folder);
    const auto start = Clock::now();
    if (!openTables()) return 1;
    Searcher search(folder);
    const long rows = search(cases(documents)[0].criteria);
    const double first = msSince(start);
    for (const Case& c : cases(documents)) search(c.criteria);
    for (const std::string& w : freshWords(documents, 7)) search(strictTitle(w));
    std::printf("%.3f %ld %ld\n", first, rows, peakKb());
    return 0;
}

// The same for FTS5 (search_bench --first-fts DOCUMENTS FILE): opens the
// database and prints the time of its first search.
int firstFtsProcess(std::uint32_t documents, const std::string& file) {
    const Case c = cases(documents)[0];
    const auto start = Clock::now();
    bench::TrigramIndex fts;
    if (!fts.open(file)) return 1;
    const long rows = fts.search(c.ftsColumn, c.ftsText);
    std::printf("%.3f %ld %ld\n", msSince(start), rows, peakKb());
    return 0;
}

struct FirstRuns {
    Latency first;
    long peakKb = 0;
};

// Runs this program kFirstRuns times with `mode` and `target`.
FirstRuns runFirstProcesses(const char* mode, std::uint32_t documents, const std::string& target) {
    FirstRuns out;
    std::vector<double> ms;
    for (int i = 0; i < kFirstRuns; ++i) {
        const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe " + mode + " " +
                                    std::to_string(documents) + " " + target;
        FILE* p = ::popen(command.c_str(), "r");
        double t = 0;
        long rows = 0, kb = 0;
        if (!p || std::fscanf(p, "%lf %ld %ld", &t, &rows, &kb) != 3) {
            std::fprintf(stderr, "search_bench: the first-search process failed\n");
            if (p) ::pclose(p);
            return out;
        }
        ::pclose(p);
        ms.push_back(t);
        out.first.rows = rows;
        out.peakKb = std::max(out.peakKb, kb);
    }
    out.first = summary(std::move(ms), out.first.rows);
    return out;
}

void row(const char* name, const Latency& own, const Latency& fts) {
    std::printf("%-16s %8ld %10.2f %10.2f | %8ld %10.2f %10.2f | %7.2f\n", name, own.rows,
                own.median, own.p95, fts.rows, fts.median, fts.p95,
                fts.median > 0 ? own.median / fts.median : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--first")
        return firstSearchProcess(std::uint32_t(std::strtoul(argv[2], nullptr, 10)), argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--first-fts")
        return firstFtsProcess(std::uint32_t(std::strtoul(argv[2], nullptr, 10)), argv[3]);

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
    table::WorkAreas::instance().closeAll();
    std::printf("documents %u\n", documents);
    std::printf("tables written %.1f s\n", times.tables);
    std::printf("indexes %d built %.2f s, %.0f documents/s per index\n", times.indexCount,
                times.indexes,
                times.indexes > 0 ? documents * times.indexCount / times.indexes : 0);

    // First searches in processes of their own, before this one searches.
    const FirstRuns first = runFirstProcesses("--first", documents, folder.string());

    const std::vector<Case> all = cases(documents);
    const std::vector<std::string> fresh = freshWords(documents, 0);
    if (!openTables()) return 1;
    Searcher search(folder);
    std::vector<Latency> own;
    for (const Case& c : all) own.push_back(measure([&] { return search(c.criteria); }));
    const Latency ownFresh =
        measureOnce(kFreshWords, [&](int i) { return search(strictTitle(fresh[std::size_t(i)])); });
    const long peakSearch = peakKb();
    const std::size_t kept = search.cache.bytes();
    table::WorkAreas::instance().closeAll();

    auto start = Clock::now();
    const std::string ftsFile = (folder / "fts.sqlite").string();
    bench::TrigramIndex fts;
    if (!fts.build(ftsFile, documents)) return 1;
    const double ftsBuild = msSince(start) / 1e3;
    std::printf("fts5 trigram built %.2f s, %.0f documents/s, %.0f MB\n", ftsBuild,
                documents / ftsBuild, fs::file_size(ftsFile) / 1e6);

    std::printf("%-16s %8s %10s %10s | %8s %10s %10s | %7s\n", "search", "rows", "median ms",
                "p95 ms", "fts rows", "median ms", "p95 ms", "ratio");
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        row(c.name, own[i],
            measure([&] { return fts.search(c.ftsColumn, c.ftsText, c.ftsCountry); }));
    }
    const Latency ftsFresh = measureOnce(kFreshWords, [&](int i) {
        return fts.search("title", text::cp1251ToUtf8(fresh[std::size_t(i)]));
    });
    row("fresh words", ownFresh, ftsFresh);
    fts.close();
    row("first search", first.first, runFirstProcesses("--first-fts", documents, ftsFile).first);
    std::printf(
        "(ratio: TO_SEARCH median / FTS5 median; the loose title search keeps every "
        "signature candidate, FTS5 answers it exactly; fresh words: %d strict title searches "
        "for words not searched before, rows summed; first search: opening and the strict "
        "title search, in a new process, %d runs)\n",
        kFreshWords, kFirstRuns);
    std::printf("goal strict title under 30 ms warm: %.2f ms\n", own[0].median);
    std::printf("values kept by the searches %.1f MB\n", kept / 1048576.0);
    std::printf("peak memory of a process that opens and searches %ld KB\n", first.peakKb);
    std::printf("peak memory after the searches %ld KB, at the end %ld KB\n", peakSearch, peakKb());
    return 0;
}
