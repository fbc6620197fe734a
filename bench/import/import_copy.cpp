// import_copy [ROWS [SEED]]: the builder's import and copy steps over a
// generated source database (ROWS rows, 20,000 unless given), the SQLite ODBC
// driver standing in for "SQL Server" (with StepAPI=1, so that it streams its
// rows as SQL Server's drivers do): rows per second of the import of sep11
// into sp1.dbf and of the copy of sp1.dbf into base.db1 / base.db2, next to the
// time the sqlite3 command-line tool takes to export the same rows to CSV, and
// next to the import as it was before (reference_import.h, with the driver
// as it was configured then) into a table of its own in a process of its own,
// whose records are compared with the import's. The source, and what each
// step wrote, is flushed to disk before the next step is timed. Works in a
// temporary folder that it removes.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/import/reference_import.h"
#include "collection/collection_tables.h"
#include "collection/structures.h"
#include "collection/table_creation.h"
#include "create/document_copy.h"
#include "create/import_sql.h"
#include "create/import_window.h"
#include "create/progress.h"
#include "create/state.h"
#include "platform/sql/connection_string.h"
#include "platform/sql/identifier.h"
#include "platform/sql/sqlite_source.h"
#include "platform/table/work_areas.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int fail(const std::string& text) {
    std::fprintf(stderr, "import_copy: %s\n", text.c_str());
    return 1;
}

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool flushToDisk(const char* file) {
    const int fd = ::open(file, O_RDONLY);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

// Records 1, 1 + step, ... and the last of two tables compared byte for byte;
// the number of records that differ, or -1 when the counts do.
long differingRecords(table::Table& a, table::Table& b, std::uint32_t step) {
    if (a.recordCount() != b.recordCount()) return -1;
    const int last = int(a.structure().size()) - 1;
    long differ = 0;
    std::string x, y;
    for (std::uint32_t n = 1; n <= a.recordCount();
         n = n == a.recordCount() ? n + 1 : std::min(n + step, a.recordCount())) {
        a.goTo(n);
        b.goTo(n);
        const auto da = a.deleted(), db = b.deleted();
        const bool same = a.readFields(0, last, x) && b.readFields(0, last, y) && x == y && da &&
                          db && *da == *db;
        if (!same) ++differ;
    }
    return differ;
}

}  // namespace

// import_copy --reference, in the working folder of a run: the import as
// before from "vrem" into sp1ref.dbf; prints its rows, seconds and peak memory.
int referenceProcess() {
    if (!collection::createEmptyTable("sp1ref.dbf", collection::kDocumentRecord))
        return fail("cannot create sp1ref.dbf");
    auto reference = table::Table::open("sp1ref.dbf");
    if (!reference) return fail("cannot open sp1ref.dbf");
    const auto start = Clock::now();
    const long rows =
        bench::referenceImport(*sql::sqlServerConnectionString("bench", "vrem", "sa", ""), "sep11",
                               create::ImportProfile::Vrem, **reference);
    std::printf("%ld %.3f %ld\n", rows, since(start), peakKb());
    return rows < 0 ? 1 : 0;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--reference") {
        sql::test::registerSqlServerDriver();
        return referenceProcess();
    }
    const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
    const std::string seed = argc > 2 ? argv[2] : "1";
    if (sql::test::sqliteOdbcLibrary().empty())
        return fail("the SQLite ODBC driver is not installed");
    sql::test::registerSqlServerDriver();

    char pattern[] = "/tmp/import_copy.XXXXXX";
    if (!mkdtemp(pattern)) return fail("no temporary folder");
    const fs::path dir = pattern;
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        }
    } cleanup{dir};
    fs::current_path(dir);

    const std::string gen =
        std::string(GEN_SOURCE) + " vrem " + std::to_string(rows) + " " + seed + " > /dev/null";
    if (std::system(gen.c_str()) != 0) return fail("gen_source failed");
    if (!flushToDisk("vrem")) return fail("cannot flush the source to disk");
    setenv("CREATE_TEST_ODBC_ATTRIBUTES", "StepAPI=1", 1);
    if (!collection::CRBASE1(collection::kCollectionKind) ||
        !collection::CRBASE2(collection::kCollectionKind))
        return fail("cannot create the collection tables");
    create::setMessagePump([] {});
    create::setProgressDisplay([](const std::string&) {});

    // Import: the staging table in area 1, the rows in the driver's area 2.
    auto& areas = table::WorkAreas::instance();
    auto start = Clock::now();
    if (!areas.use(1, "sp1.dbf", "MAINBASE")) return fail("cannot open sp1.dbf");
    const int handle = create::SQL_CONNECTDATABASE("bench", "vrem", "sa", "");
    if (!handle) return fail("cannot connect");
    if (!create::importDriver().open(handle, *sql::selectAllFrom("sep11"), 2, "table").ok())
        return fail("cannot open sep11");
    create::progressReset(true);
    const std::string failure = create::importRows(create::ImportProfile::Vrem);
    if (!failure.empty()) return fail(failure);
    create::importDriver().close(2);
    create::SQL_DISCONNECT(handle);
    areas.closeAll();
    const double importSeconds = since(start);
    const long imported = create::state().SHOW3;
    const long importPeakKb = peakKb();
    if (!flushToDisk("sp1.dbf")) return fail("cannot flush sp1.dbf to disk");

    // Copy, as the copy window leaves the tables for its worker.
    start = Clock::now();
    if (!areas.use(3, "base.db2", "BASE3") || !areas.use(2, "base.db1", "BASE2") ||
        !areas.use(1, "sp1.dbf", "MAINBASE"))
        return fail("cannot open the collection tables");
    create::progressReset(true);
    create::state().SHOW4 = areas.current()->recordCount();
    areas.current()->goTo(1);
    create::PROC_TO_UTF();
    const double copySeconds = since(start);
    const long copied = create::state().SHOW3;

    // The import as before, into a table of its own, after the copy so that
    // its writes do not weigh on the copy's figure, in a process of its own:
    // without StepAPI the driver holds the whole result in memory, as it did.
    if (!flushToDisk("base.db1") || !flushToDisk("base.db2"))
        return fail("cannot flush the collection tables to disk");
    long before = 0, beforePeakKb = 0;
    double beforeSeconds = 0;
    {
        const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe --reference";
        FILE* p = ::popen(command.c_str(), "r");
        const bool read =
            p && std::fscanf(p, "%ld %lf %ld", &before, &beforeSeconds, &beforePeakKb) == 3;
        if (p) ::pclose(p);
        if (!read || before < 0) return fail("the reference import failed");
    }
    long differ = 0;
    {
        auto reference = table::Table::open("sp1ref.dbf");
        auto imports = table::Table::open("sp1.dbf");
        if (!reference || !imports) return fail("cannot open the staging tables");
        differ = differingRecords(**imports, **reference, 101);
    }
    fs::remove("sp1ref.dbf");
    fs::remove("sp1ref.fpt");

    start = Clock::now();
    if (std::system("sqlite3 -csv -header vrem 'SELECT * FROM sep11' > sep11.csv") != 0)
        return fail("sqlite3 failed");
    const double csvSeconds = since(start);

    auto rate = [](long n, double s) { return s > 0 ? n / s : 0.0; };
    std::printf("rows %ld (source file %.0f MB)\n", rows, fs::file_size("vrem") / 1e6);
    std::printf("import sep11 -> sp1.dbf       %6ld rows  %7.2f s  %8.0f rows/s\n", imported,
                importSeconds, rate(imported, importSeconds));
    std::printf("import as before (reference)  %6ld rows  %7.2f s  %8.0f rows/s  %ld KB\n", before,
                beforeSeconds, rate(before, beforeSeconds), beforePeakKb);
    std::printf("copy sp1.dbf -> base.db1/db2  %6ld rows  %7.2f s  %8.0f rows/s\n", copied,
                copySeconds, rate(copied, copySeconds));
    std::printf("sqlite3 CSV export of sep11   %6ld rows  %7.2f s  %8.0f rows/s\n", rows,
                csvSeconds, rate(rows, csvSeconds));
    std::printf("ratio import / CSV export %.1f, copy / CSV export %.1f\n",
                csvSeconds > 0 ? importSeconds / csvSeconds : 0.0,
                csvSeconds > 0 ? copySeconds / csvSeconds : 0.0);
    std::printf("speed-up of the import over the import as before %.2f\n",
                importSeconds > 0 ? beforeSeconds / importSeconds : 0.0);
    std::printf("records of the two imports compared (every 101st): %s\n", differ == 0 ? "the same"
                                                                           : differ < 0
                                                                               ? "counts differ"
                                                                               : "DIFFERENT");
    std::printf("peak memory after the import %ld KB\n", importPeakKb);
    return 0;
}
