// import_copy [ROWS [SEED]]: the builder's import and copy steps over a
// generated source database (ROWS rows, 20,000 unless given), the SQLite ODBC
// driver standing in for "SQL Server" (with StepAPI=1, so that it streams its
// rows as SQL Server's drivers do): rows per second of the import of sep11
// into sp1.dbf and of the copy of sp1.dbf into base.db1 / base.db2, next to the
// time the sqlite3 command-line tool takes to export the same rows to CSV, and
// next to the import as it was before (reference_import.h, with the driver
// as it was configured then) into a table of its own in a process of its own,
// whose records are compared with the import's, and next to the copy made
// field by field as the step did before (over the first 10,000 rows at most).
// The source, and what each step wrote, is flushed to disk before the next
// step is timed. Works in a temporary folder that it removes.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/import/reference_import.h"
#include "collection/collection_tables.h"
#include "collection/structures.h"
#include "collection/table_creation.h"
#include "create/core/utf8_copy.h"
#include "create/document_copy.h"
#include "create/import_sql.h"
#include "create/import_window.h"
#include "create/progress.h"
#include "create/state.h"
#include "platform/sql/connection_string.h"
#include "platform/sql/identifier.h"
#include "platform/sql/sqlite_source.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string trimBoth(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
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

// The copy as the step made it before: a blank record appended to each table,
// then every field written on its own. The reference for the step's figure,
// into base2.db1 / base2.db2.
// The first `rows` records of both tables, byte for byte.
bool sameRecords(const std::string& a, const std::string& b, long rows) {
    auto ta = table::Table::open(a, {.access = table::Access::ReadOnly});
    auto tb = table::Table::open(b, {.access = table::Access::ReadOnly});
    if (!ta || !tb) return false;
    std::string ra, rb;
    for (long n = 1; n <= rows; ++n) {
        (*ta)->goTo(std::uint32_t(n));
        (*tb)->goTo(std::uint32_t(n));
        if (!(*ta)->readRecord(ra) || !(*tb)->readRecord(rb) || ra != rb) return false;
    }
    return true;
}

long copyFieldByField(long rows) {
    auto staging = table::Table::open("sp1.dbf");
    auto documents = table::Table::open("base2.db1");
    auto upper = table::Table::open("base2.db2");
    if (!staging || !documents || !upper) return -1;
    table::Table& from = **staging;
    table::Table& docs = **documents;
    table::Table& ups = **upper;
    enum Kind { Unchanged, Trimmed, Utf8 };
    struct Field {
        int from, to;
        Kind kind;
        std::size_t width;
    };
    std::vector<Field> docFields, upFields;
    auto field = [](table::Table& a, std::string_view f, table::Table& b, std::string_view g,
                    Kind kind) {
        const int to = b.fieldIndex(g);
        return Field{a.fieldIndex(f), to, kind, std::size_t(b.structure()[to].width)};
    };
    for (std::string_view f :
         {"F01", "F11",  "F13",  "F19",   "F21",  "F22",  "F30",  "F40",  "F51",   "F52",  "F98",
          "F99", "EN54", "EN57", "LANG4", "DE54", "DE57", "FR54", "FR57", "L4_54", "L4_57"})
        docFields.push_back(field(from, f, docs, f, Unchanged));
    docFields.push_back(field(from, "F51_1", docs, "F51_1", Trimmed));
    for (std::string_view f : {"F54", "F57", "F71", "F72"})
        docFields.push_back(field(from, f, docs, f, Utf8));
    for (auto [f, g] :
         {std::pair{"F54", "F54R"}, {"F57", "F57R"}, {"F71", "F71R"}, {"F72", "F72R"}})
        upFields.push_back(field(from, f, ups, g, Unchanged));
    std::string raw;
    long copied = 0;
    for (from.goTo(1); !from.eof() && copied < rows; (void)from.skip(1), ++copied) {
        if (!docs.append()) return -1;
        for (const Field& f : docFields) {
            (void)from.readRaw(f.from, raw);
            if (f.kind == Trimmed) raw = trimBoth(raw);
            if (f.kind == Utf8) raw = create::utf8FieldValue(raw, f.width);
            (void)docs.writeString(f.to, raw);
        }
        if (!ups.append()) return -1;
        for (const Field& f : upFields) {
            (void)from.readRaw(f.from, raw);
            raw.resize(std::min(raw.size(), f.width));
            (void)ups.writeString(f.to, text::upper1251(raw));
        }
    }
    return copied;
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

    // The reference first, then the step, as the copy window leaves the
    // tables for its worker.
    if (!collection::CRBASE1(2) || !collection::CRBASE2(2))
        return fail("cannot create the reference tables");
    start = Clock::now();
    // At most 10,000 rows: the figure is a rate, and the disk is not doubled.
    const long referenceRows = copyFieldByField(std::min(rows, 10000L));
    const double referenceSeconds = since(start);
    if (referenceRows < 0) return fail("the reference copy failed");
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
    // Both copies hold the same records, or the figure compares nothing.
    for (auto [mine, before] : {std::pair{"base.db1", "base2.db1"}, {"base.db2", "base2.db2"}}) {
        if (!sameRecords(mine, before, referenceRows))
            return fail(std::string(mine) + " differs from the field-by-field copy " + before);
    }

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
    std::printf("copy field by field (before)  %6ld rows  %7.2f s  %8.0f rows/s\n", referenceRows,
                referenceSeconds, rate(referenceRows, referenceSeconds));
    std::printf("copy speed-up over field by field %.2fx\n",
                rate(copied, copySeconds) / std::max(rate(referenceRows, referenceSeconds), 1.0));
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
