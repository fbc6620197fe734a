// Speed of TO_SEARCH over generated collections beside SQLite FTS5 with the
// trigram tokenizer over the same texts, tuned as a careful user tunes it
// (fts_trigram.h), on a mix of queries drawn with a fixed seed from the
// collection's own texts (search_mix.h). For every query both engines run in
// turn, round after round, and both row sets are compared after every run: a
// difference ends the benchmark with exit code 1. Per group of the mix and
// over all of it (geometric means of the queries' times; ratio own / FTS5):
//   - first: the first run of each query in the process;
//   - median and p95 of the warm runs that follow;
//   - open: opening the collection and one search in a new process of its
//     own, timed inside it from the start of main (the same program opens
//     the FTS5 database there), a few queries per group;
// then the growth of the warm figure from one size to the next, one query
// repeated back to back as earlier benchmarks ran it, and the peak memory of
// a process that opens the collection and runs the whole mix.
//
//   search_bench [documents...]      (10000 100000 300000)
//   search_bench --print-mix DOCUMENTS  (the mix, one encoded query a line)
//
// SEARCH_BENCH_QUERIES set: each query's figures too. SEARCH_BENCH_ROUNDS=n:
// the memory process runs the mix n times and tells each round's time.
//
// The collections are built once and kept in $SEARCH_BENCH_DATA (default: the
// folder bench-collections beside this program's bin folder), one folder per
// size: about 66.5 KB a document (base.db1 takes 57,654 bytes of it), 0.7, 6.7
// and 20 GB for the three sizes, 27 GB in all. A folder is built anew when the
// generator or the table structures change.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "arv3/core/search.h"
#include "bench/arv3/bench_collection.h"
#include "bench/arv3/fts_trigram.h"
#include "bench/arv3/search_mix.h"
#include "collection/files.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 20261216;
constexpr int kWarmRounds = 20;
constexpr int kOpenSamples = 3;  // queries per group opened in processes of their own
constexpr int kBackToBack = 31;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The peak resident memory of this process. Not getrusage's: a process
// started by posix_spawn inherits there the peak of the process that started
// it.
long peakKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double p95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[std::size_t(std::ceil(0.95 * double(v.size()))) - 1];
}

double geomean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += std::log(std::max(x, 1e-6));
    return v.empty() ? 0 : std::exp(sum / double(v.size()));
}

bool openTables() {
    namespace files = collection::files;
    auto& areas = table::WorkAreas::instance();
    return areas.use(arv3::kDocumentArea, std::string(files::kDocumentTable),
                     arv3::kDocumentAlias) &&
           areas.use(arv3::kUpperCaseArea, std::string(files::kUpperCaseTable),
                     arv3::kUpperCaseAlias);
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
    bool operator()(const arv3::SearchCriteria& criteria, std::vector<std::uint32_t>& records) {
        arv3::SearchHistory history;  // so that every search offers its text afresh
        const arv3::SearchOutcome out = arv3::TO_SEARCH(criteria, history, shown, context);
        records.clear();
        for (const arv3::ResultRow& row : shown.Grid_1) records.push_back(row.record);
        return out.boxes.empty();
    }
};

// ------------------------------------------------------------ processes of their own

// search_bench --open-own FOLDER QUERY: opens the tables and runs the query;
// prints the milliseconds from the start of main, the rows and the peak KB.
int openOwnProcess(const Clock::time_point start, const fs::path& folder, const std::string& q) {
    bench::MixQuery query;
    if (!bench::decode(q, query)) return 2;
    fs::current_path(folder);
    if (!openTables()) return 1;
    const double opened = msSince(start);
    Searcher search(folder);
    std::vector<std::uint32_t> records;
    if (!search(bench::criteriaOf(query), records)) return 1;
    // Then the opening alone, and the same search twice more.
    std::printf("%.3f %zu %ld %.3f", msSince(start), records.size(), peakKb(), opened);
    for (int again = 0; again < 2; ++again) {
        const auto at = Clock::now();
        if (!search(bench::criteriaOf(query), records)) return 1;
        std::printf(" %.3f", msSince(at));
    }
    std::printf("\n");
    return 0;
}

// search_bench --open-fts FILE QUERY: the same for FTS5.
int openFtsProcess(const Clock::time_point start, const std::string& file, const std::string& q) {
    bench::MixQuery query;
    if (!bench::decode(q, query)) return 2;
    bench::TrigramIndex fts;
    std::vector<std::uint32_t> records;
    if (!fts.open(file) || !fts.search(query, records)) return 1;
    std::printf("%.3f %zu %ld\n", msSince(start), records.size(), peakKb());
    return 0;
}

// search_bench --mix-memory FOLDER MIXFILE: opens the tables and runs the mix
// of the file three times; prints the peak KB.
int mixMemoryProcess(const fs::path& folder, const std::string& file) {
    std::vector<bench::MixQuery> mix;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        bench::MixQuery q;
        if (!bench::decode(line, q)) return 2;
        mix.push_back(q);
    }
    fs::current_path(folder);
    if (!openTables()) return 1;
    Searcher search(folder);
    std::vector<std::uint32_t> records;
    // SEARCH_BENCH_ROUNDS=n: n rounds, each one's time on stderr.
    const char* asked = std::getenv("SEARCH_BENCH_ROUNDS");
    const int rounds = asked ? std::max(1, std::atoi(asked)) : 3;
    for (int round = 0; round < rounds; ++round) {
        const auto t = Clock::now();
        for (const bench::MixQuery& q : mix)
            if (!search(bench::criteriaOf(q), records)) return 1;
        if (asked)
            std::fprintf(stderr, "round %d: %.1f ms, %.1f MB kept\n", round, msSince(t),
                         search.cache.bytes() / 1048576.0);
    }
    std::printf("%ld\n", peakKb());
    return 0;
}

struct ChildRun {
    bool ok = false;
    double processMs = 0;  // start to exit, as the parent sees it
    std::string output;
};

ChildRun runChild(const std::vector<std::string>& args) {
    ChildRun run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    argv.push_back(const_cast<char*>(self.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return run;
    }
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.processMs = msSince(start);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// ------------------------------------------------------------ one size

struct QueryFigures {
    double ownFirst = 0, ftsFirst = 0;
    std::vector<double> own, fts;  // warm runs
    std::size_t rows = 0;
    double ownOpen = 0, ftsOpen = 0;  // 0: not opened apart
    double ownOpenProcess = 0, ftsOpenProcess = 0;
};

struct SizeFigures {
    std::uint32_t documents = 0;
    double warmOwn = 0, warmFts = 0;  // geometric means of the warm medians
    double firstOwn = 0, firstFts = 0;
    double openOwn = 0, openFts = 0;
    double worstGroup = 0;       // the highest ratio of the warm medians of a group
    double worstFirstGroup = 0;  // the same of the first runs
    int firstAbove = 0;          // queries whose first run is slower than FTS5's
    long peakKb = 0;
};

bool sameRows(const bench::MixQuery& q, std::vector<std::uint32_t> own,
              std::vector<std::uint32_t> fts, const char* when) {
    std::sort(own.begin(), own.end());
    std::sort(fts.begin(), fts.end());
    if (own == fts) return true;
    std::fprintf(stderr,
                 "search_bench: %s: %s (%s): TO_SEARCH found %zu rows, FTS5 %zu: the row sets "
                 "differ\n",
                 when, bench::describe(q).c_str(), bench::mixGroups()[std::size_t(q.group)].c_str(),
                 own.size(), fts.size());
    return false;
}

struct Ratio {
    double own, fts;
    double ratio() const { return fts > 0 ? own / fts : 0; }
};

void printRow(const std::string& name, std::size_t rows, Ratio first, Ratio med, Ratio high,
              Ratio open) {
    std::printf(
        "%-16s %8zu | %8.3f %8.3f %6.2f | %8.3f %8.3f %6.2f | %8.3f %8.3f %6.2f | %8.2f %8.2f "
        "%6.2f\n",
        name.c_str(), rows, first.own, first.fts, first.ratio(), med.own, med.fts, med.ratio(),
        high.own, high.fts, high.ratio(), open.own, open.fts, open.ratio());
}

// Geometric means over `qs` of one figure of both engines.
template <class Own, class Fts>
Ratio over(const std::vector<const QueryFigures*>& qs, Own own, Fts fts) {
    std::vector<double> a, b;
    for (const QueryFigures* q : qs) {
        const double x = own(*q), y = fts(*q);
        if (x > 0 && y > 0) {
            a.push_back(x);
            b.push_back(y);
        }
    }
    return {geomean(a), geomean(b)};
}

bool runSize(std::uint32_t documents, const fs::path& data, SizeFigures& out) {
    out.documents = documents;
    const fs::path folder = data / std::to_string(documents);
    bench::BuildTimes times;
    if (!bench::prepareCollection(folder.string(), documents, times)) return false;
    std::printf("\n== %u documents\n", documents);
    if (times.built)
        std::printf(
            "built: tables %.1f s, %d indexes %.2f s (%.0f documents/s per index), fts5 %.1f s "
            "(%.0f documents/s, %.0f MB)\n",
            times.tables, times.indexCount, times.indexes,
            times.indexes > 0 ? documents * times.indexCount / times.indexes : 0, times.fts,
            times.fts > 0 ? documents / times.fts : 0,
            fs::file_size(folder / bench::kFtsFile) / 1e6);
    else
        std::printf("collection kept from an earlier run in %s\n", folder.c_str());

    const std::vector<bench::MixQuery> mix = bench::drawMix(documents, kSeed);
    const std::string ftsFile = (folder / bench::kFtsFile).string();
    std::vector<QueryFigures> figures(mix.size());

    // Opening and the first search in processes of their own, before this one
    // opens anything.
    {
        std::map<int, int> taken;
        for (std::size_t i = 0; i < mix.size(); ++i) {
            if (taken[mix[i].group]++ >= kOpenSamples) continue;
            const std::string q = bench::encode(mix[i]);
            ChildRun own, fts;
            for (int order = 0; order < 2; ++order) {
                if ((order == 0) == (i % 2 == 0))
                    own = runChild({"--open-own", folder.string(), q});
                else
                    fts = runChild({"--open-fts", ftsFile, q});
            }
            double ownMs = 0, ftsMs = 0;
            std::size_t ownRows = 0, ftsRows = 0;
            long ownKb = 0, ftsKb = 0;
            if (!own.ok || !fts.ok ||
                std::sscanf(own.output.c_str(), "%lf %zu %ld", &ownMs, &ownRows, &ownKb) != 3 ||
                std::sscanf(fts.output.c_str(), "%lf %zu %ld", &ftsMs, &ftsRows, &ftsKb) != 3) {
                std::fprintf(stderr, "search_bench: a search in a process of its own failed\n");
                return false;
            }
            if (ownRows != ftsRows) {
                std::fprintf(stderr, "search_bench: opening: %s: %zu rows against FTS5's %zu\n",
                             bench::describe(mix[i]).c_str(), ownRows, ftsRows);
                return false;
            }
            figures[i].ownOpen = ownMs;
            figures[i].ftsOpen = ftsMs;
            figures[i].ownOpenProcess = own.processMs;
            figures[i].ftsOpenProcess = fts.processMs;
        }
    }

    // The mix, both engines query by query, in this process.
    const fs::path back = fs::current_path();
    fs::current_path(folder);
    if (!openTables()) return false;
    bool ok = true;
    double backToBackOwn = 0, backToBackFts = 0;
    std::size_t backToBackRows = 0;
    {
        Searcher search(folder);
        bench::TrigramIndex fts;
        if (!fts.open(ftsFile)) return false;
        std::vector<std::uint32_t> own, other;
        for (int round = 0; round <= kWarmRounds && ok; ++round) {
            for (std::size_t i = 0; i < mix.size() && ok; ++i) {
                const arv3::SearchCriteria criteria = bench::criteriaOf(mix[i]);
                double ownMs = 0, ftsMs = 0;
                for (int order = 0; order < 2 && ok; ++order) {
                    const auto start = Clock::now();
                    if ((order == 0) == ((round + i) % 2 == 0)) {
                        ok = search(criteria, own);
                        ownMs = msSince(start);
                    } else {
                        ok = fts.search(mix[i], other);
                        ftsMs = msSince(start);
                    }
                }
                ok = ok && sameRows(mix[i], own, other, round == 0 ? "first run" : "warm run");
                QueryFigures& f = figures[i];
                f.rows = own.size();
                if (round == 0) {
                    f.ownFirst = ownMs;
                    f.ftsFirst = ftsMs;
                } else {
                    f.own.push_back(ownMs);
                    f.fts.push_back(ftsMs);
                }
            }
        }
        // The query earlier benchmarks ran, repeated back to back.
        bench::MixQuery headline{0, bench::Shape::Title, text::utf8ToCp1251(bench::kTitleWord), {}};
        std::vector<double> a, b;
        for (int k = 0; k <= kBackToBack && ok; ++k) {
            auto start = Clock::now();
            ok = search(bench::criteriaOf(headline), own);
            if (k > 0) a.push_back(msSince(start));
        }
        for (int k = 0; k <= kBackToBack && ok; ++k) {
            auto start = Clock::now();
            ok = fts.search(headline, other);
            if (k > 0) b.push_back(msSince(start));
        }
        ok = ok && sameRows(headline, own, other, "back to back");
        if (ok) {
            backToBackOwn = median(a);
            backToBackFts = median(b);
            backToBackRows = own.size();
        }
    }
    table::WorkAreas::instance().closeAll();
    fs::current_path(back);
    if (!ok) return false;

    // The peak memory of a process that opens the collection and searches.
    {
        const std::string mixFile = (folder / "mix.txt").string();
        {
            std::ofstream file(mixFile);
            for (const bench::MixQuery& q : mix) file << bench::encode(q) << "\n";
        }
        const ChildRun run = runChild({"--mix-memory", folder.string(), mixFile});
        fs::remove(mixFile);
        if (!run.ok || std::sscanf(run.output.c_str(), "%ld", &out.peakKb) != 1) {
            std::fprintf(stderr, "search_bench: the memory process failed\n");
            return false;
        }
    }

    if (std::getenv("SEARCH_BENCH_QUERIES"))
        for (std::size_t i = 0; i < mix.size(); ++i)
            std::printf(
                "query %-16s %-40s rows %6zu first %8.3f %8.3f median %8.3f %8.3f open %8.2f "
                "%8.2f\n",
                bench::mixGroups()[std::size_t(mix[i].group)].c_str(),
                bench::describe(mix[i]).c_str(), figures[i].rows, figures[i].ownFirst,
                figures[i].ftsFirst, median(figures[i].own), median(figures[i].fts),
                figures[i].ownOpen, figures[i].ftsOpen);
    std::printf(
        "mix: %zu queries in %zu groups, %d warm rounds, both engines in turn, the same rows every "
        "run\n",
        mix.size(), bench::mixGroups().size(), kWarmRounds);
    std::printf("%-16s %8s | %-22s | %-22s | %-22s | %-22s\n", "", "", "first run ms",
                "warm median ms", "warm p95 ms", "open + first search ms");
    std::printf("%-16s %8s | %8s %8s %6s | %8s %8s %6s | %8s %8s %6s | %8s %8s %6s\n", "group",
                "rows", "own", "fts5", "ratio", "own", "fts5", "ratio", "own", "fts5", "ratio",
                "own", "fts5", "ratio");
    const auto first = [](bool own) {
        return [own](const QueryFigures& f) { return own ? f.ownFirst : f.ftsFirst; };
    };
    const auto med = [](bool own) {
        return [own](const QueryFigures& f) { return median(own ? f.own : f.fts); };
    };
    const auto high = [](bool own) {
        return [own](const QueryFigures& f) { return p95(own ? f.own : f.fts); };
    };
    const auto open = [](bool own) {
        return [own](const QueryFigures& f) { return own ? f.ownOpen : f.ftsOpen; };
    };
    std::vector<const QueryFigures*> all;
    for (std::size_t g = 0; g < bench::mixGroups().size(); ++g) {
        std::vector<const QueryFigures*> qs;
        std::size_t rows = 0;
        for (std::size_t i = 0; i < mix.size(); ++i)
            if (mix[i].group == int(g)) {
                qs.push_back(&figures[i]);
                rows += figures[i].rows;
            }
        all.insert(all.end(), qs.begin(), qs.end());
        const Ratio m = over(qs, med(true), med(false));
        const Ratio f = over(qs, first(true), first(false));
        out.worstGroup = std::max(out.worstGroup, m.ratio());
        out.worstFirstGroup = std::max(out.worstFirstGroup, f.ratio());
        printRow(bench::mixGroups()[g], rows, f, m, over(qs, high(true), high(false)),
                 over(qs, open(true), open(false)));
    }
    std::size_t rows = 0;
    for (const QueryFigures& f : figures) {
        rows += f.rows;
        if (f.ownFirst > f.ftsFirst) ++out.firstAbove;
    }
    const Ratio m = over(all, med(true), med(false));
    const Ratio f = over(all, first(true), first(false));
    const Ratio o = over(all, open(true), open(false));
    printRow("all", rows, f, m, over(all, high(true), high(false)), o);
    out.warmOwn = m.own;
    out.warmFts = m.fts;
    out.firstOwn = f.own;
    out.firstFts = f.fts;
    out.openOwn = o.own;
    out.openFts = o.fts;
    const Ratio process = over(
        all, [](const QueryFigures& q) { return q.ownOpenProcess; },
        [](const QueryFigures& q) { return q.ftsOpenProcess; });
    std::printf(
        "(geometric means of the queries; ratio own / FTS5; open: %d queries a group, each in a "
        "new "
        "process, timed from the start of main; the same processes start to exit: %.2f / %.2f ms, "
        "ratio %.2f)\n",
        kOpenSamples, process.own, process.fts, process.ratio());
    std::printf("first runs slower than FTS5's: %d of %zu\n", out.firstAbove, mix.size());
    std::printf(
        "back to back: strict title \"%s\", %zu rows, the same query %d times: median %.3f ms, "
        "FTS5 %.3f ms, ratio %.2f\n",
        bench::kTitleWord, backToBackRows, kBackToBack, backToBackOwn, backToBackFts,
        backToBackFts > 0 ? backToBackOwn / backToBackFts : 0);
    std::printf("peak memory of a process that opens the collection and runs the mix: %.1f MB\n",
                out.peakKb / 1024.0);
    std::fflush(stdout);
    return true;
}

fs::path dataFolder() {
    if (const char* d = std::getenv("SEARCH_BENCH_DATA"); d && *d) return fs::absolute(d);
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bench-collections";
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = Clock::now();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc == 4 && mode == "--open-own") return openOwnProcess(start, argv[2], argv[3]);
    if (argc == 4 && mode == "--open-fts") return openFtsProcess(start, argv[2], argv[3]);
    if (argc == 4 && mode == "--mix-memory") return mixMemoryProcess(argv[2], argv[3]);
    if (argc == 3 && mode == "--print-mix") {
        for (const bench::MixQuery& q :
             bench::drawMix(std::uint32_t(std::strtoul(argv[2], nullptr, 10)), kSeed))
            std::printf("%s\n", bench::encode(q).c_str());
        return 0;
    }

    std::vector<std::uint32_t> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::uint32_t(std::strtoul(argv[i], nullptr, 10)));
    if (sizes.empty()) sizes = {10000, 100000, 300000};
    const fs::path data = dataFolder();
    std::printf("collections in %s\n", data.c_str());

    std::vector<SizeFigures> figures;
    for (std::uint32_t n : sizes) {
        if (n < 1000) {
            std::fprintf(stderr, "search_bench: at least 1000 documents\n");
            return 1;
        }
        SizeFigures f;
        if (!runSize(n, data, f)) return 1;
        figures.push_back(f);
    }

    std::printf("\ngrowth of the geometric means from one size to the next: own, FTS5\n");
    for (std::size_t i = 1; i < figures.size(); ++i) {
        const SizeFigures &a = figures[i - 1], &b = figures[i];
        std::printf("%u -> %u: warm x%.2f, x%.2f; first run x%.2f, x%.2f; open x%.2f, x%.2f\n",
                    a.documents, b.documents, b.warmOwn / a.warmOwn, b.warmFts / a.warmFts,
                    b.firstOwn / a.firstOwn, b.firstFts / a.firstFts, b.openOwn / a.openOwn,
                    b.openFts / a.openFts);
    }
    std::printf("\ngoals (own / FTS5) from 100,000 documents on:\n");
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const SizeFigures& f = figures[i];
        if (f.documents < 100000) continue;
        const auto verdict = [](bool holds) { return holds ? "holds" : "NOT REACHED"; };
        const double warm = f.warmOwn / f.warmFts, first = f.firstOwn / f.firstFts,
                     open = f.openOwn / f.openFts;
        std::printf(
            "%u: warm %.2f (<= 0.5 %s), worst group %.2f (<= 1 %s), first run %.2f, worst "
            "group %.2f (<= 1 %s), open %.2f (<= 1 %s), memory %.0f MB (< 150 %s)\n",
            f.documents, warm, verdict(warm <= 0.5), f.worstGroup, verdict(f.worstGroup <= 1),
            first, f.worstFirstGroup, verdict(f.worstFirstGroup <= 1), open, verdict(open <= 1),
            f.peakKb / 1024.0, verdict(f.peakKb < 150 * 1024));
        if (i > 0 && figures[i - 1].documents >= 100000) {
            const SizeFigures& a = figures[i - 1];
            // The quotient of the two growths is that of the two sizes'
            // ratios, each taken in turn: it does not drift with the load.
            const double own = f.warmOwn / a.warmOwn, fts = f.warmFts / a.warmFts;
            std::printf("%u -> %u: growth x%.2f against FTS5's x%.2f, quotient %.2f (<= 1 %s)\n",
                        a.documents, f.documents, own, fts, own / fts, verdict(own <= fts));
        }
    }
    return 0;
}
