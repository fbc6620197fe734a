/*
 * Builds and queries the FTS5 counterpart of the benchmark collection. build writes every
 * document's texts from documentText in one transaction, optimizes the index and closes. open then
 * reattaches for reading. search fetches the statement for the query's Shape, preparing it on
 * first use and keeping it in statements_, binds the phrase, and collects rowids and grid cells,
 * reusing the rows_ buffers between calls. close finalizes the kept statements before closing the
 * connection.
 */
#include "bench/arv3/fts_trigram.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "bench/arv3/bench_collection.h"
#include "platform/text/codepage.h"

namespace bench {

namespace {

// Runs SQL without a result callback. On failure it prints SQLite's message, or the connection's
// last error when none came back, and frees the message (freeing null is allowed).
bool exec(sqlite3* db, const char* text) {
    char* message = nullptr;
    if (sqlite3_exec(db, text, nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::fprintf(stderr, "search_bench: sqlite: %s\n", message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

void bindText(sqlite3_stmt* st, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so temporaries such as a converted
    // title may die right after the call.
    sqlite3_bind_text(st, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// An FTS5 phrase: the UTF-8 form of a code page 1251 text in double quotes,
// its own quotes doubled.
std::string phrase(const std::string& cp1251) {
    // For example, the text A"B becomes the phrase "A""B", which FTS5 reads as the three
    // characters A, quote, B.
    std::string q = "\"";
    for (char c : text::cp1251ToUtf8(cp1251))
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

// Column 0 is the rowid, then ipc, country, number and kind; search reads the cells by these
// positions. The conditions below are picked by int(shape), so their order follows the Shape
// enumeration.
constexpr const char* kColumns = "SELECT rowid, ipc, country, number, kind FROM docs WHERE ";

// By Shape.
const char* const kWhere[] = {
    "title MATCH ?1",
    "docs MATCH ?1",  // "title: ... AND applicant: ..."
    "title MATCH ?1 AND substr(country, 1, ?2) = ?3",
    "applicant MATCH ?1",
    "number MATCH ?1",
};

}  // namespace

TrigramIndex::~TrigramIndex() {
    close();
}

bool TrigramIndex::open(const std::string& path) {
    // The kept statements belong to the previous connection, so they must be finalized along with
    // it before a new one is opened.
    close();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        std::fprintf(stderr, "search_bench: cannot open %s\n", path.c_str());
        return false;
    }
    // Reads through a mapping of the whole file, a page cache of 256 MB,
    // sorting in memory, and the shared lock taken once and held.
    return exec(db_, "PRAGMA mmap_size = 4294967296") && exec(db_, "PRAGMA cache_size = -262144") &&
           exec(db_, "PRAGMA temp_store = MEMORY") &&
           exec(db_, "PRAGMA locking_mode = EXCLUSIVE") && exec(db_, "PRAGMA query_only = 1");
}

void TrigramIndex::close() {
    // Statements go before the connection because sqlite3_close refuses a connection with
    // unfinalized statements. Both calls accept null, so close also works on an object that was
    // never opened.
    for (sqlite3_stmt*& st : statements_) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
}

bool TrigramIndex::build(const std::string& path, std::uint32_t documents) {
    close();
    std::error_code ignored;
    // Without the removal, sqlite3_open would open the existing file, and creating the docs table
    // would fail because it already exists.
    std::filesystem::remove(path, ignored);
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        std::fprintf(stderr, "search_bench: cannot create %s\n", path.c_str());
        return false;
    }
    if (!exec(db_,
              "CREATE VIRTUAL TABLE docs USING fts5(title, applicant, number, ipc UNINDEXED,"
              " country UNINDEXED, kind UNINDEXED, tokenize = 'trigram case_sensitive 1')") ||
        !exec(db_, "BEGIN"))
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO docs(rowid, title, applicant, number, ipc, country, kind)"
                           " VALUES(?,?,?,?,?,?,?)",
                           -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "search_bench: sqlite: %s\n", sqlite3_errmsg(db_));
        return false;
    }
    bool ok = true;
    for (std::uint32_t n = 1; n <= documents && ok; ++n) {
        const DocumentText d = documentText(n);
        // The rowid is the document number, so FTS5 results compare directly with record numbers
        // of the tables.
        sqlite3_bind_int64(st, 1, n);
        bindText(st, 2, text::cp1251ToUtf8(d.title));
        bindText(st, 3, text::cp1251ToUtf8(d.applicant));
        bindText(st, 4, d.number);
        bindText(st, 5, d.ipc);
        bindText(st, 6, d.country);
        bindText(st, 7, d.kind);
        // The loop stops at the first failing insert. reset readies the statement for the next
        // document, whose binds replace the previous values.
        ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok) std::fprintf(stderr, "search_bench: sqlite: %s\n", sqlite3_errmsg(db_));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // COMMIT runs only after every insert succeeded; 'optimize' then merges the FTS5 index
    // segments into one before the connection closes.
    ok = ok && exec(db_, "COMMIT") && exec(db_, "INSERT INTO docs(docs) VALUES('optimize')");
    close();
    return ok;
}

sqlite3_stmt* TrigramIndex::statement(Shape shape) {
    // A reference into statements_, so a statement prepared here is kept for later calls of the
    // same shape. One that fails to prepare stays null and is tried again on the next call.
    sqlite3_stmt*& st = statements_[std::size_t(shape)];
    if (st == nullptr) {
        const std::string sql = std::string(kColumns) + kWhere[int(shape)];
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
            SQLITE_OK) {
            std::fprintf(stderr, "search_bench: sqlite: %s\n", sqlite3_errmsg(db_));
            st = nullptr;
        }
    }
    return st;
}

bool TrigramIndex::search(const MixQuery& q, std::vector<std::uint32_t>& records) {
    records.clear();
    sqlite3_stmt* st = statement(q.shape);
    if (st == nullptr) return false;
    switch (q.shape) {
        case Shape::TitleApplicant:
            // A column-filtered query such as title: "AB" AND applicant: "CD", so each phrase must
            // occur in its own column.
            bindText(st, 1, "title: " + phrase(q.first) + " AND applicant: " + phrase(q.second));
            break;
        case Shape::TitleCountry:
            bindText(st, 1, phrase(q.first));
            // ?2 is the length of the country text and ?3 the text itself, so the test is a prefix
            // match: "S" keeps rows with "SU", while "SU" keeps only those.
            sqlite3_bind_int(st, 2, int(q.second.size()));
            bindText(st, 3, q.second);
            break;
        default:
            bindText(st, 1, phrase(q.first));
            break;
    }
    // The grid's cells as the search program keeps them: IPC, country and
    // number, kind.
    std::size_t n = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // rows_ grows only past its largest earlier size, so the strings of earlier rows keep
        // their capacity for assign to reuse.
        if (n == rows_.size()) rows_.emplace_back();
        Row& row = rows_[n++];
        const auto text = [&](int column) {
            return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                                    std::size_t(sqlite3_column_bytes(st, column)));
        };
        row.ipc.assign(text(1));
        // The number cell is the country, a space and the number, such as "RU 2100037".
        row.number.assign(text(2)).append(1, ' ').append(text(3));
        row.kind.assign(text(4));
        records.push_back(std::uint32_t(sqlite3_column_int64(st, 0)));
    }
    // Reset after the last row, so the kept statement can be bound and stepped again by the next
    // search. Any rc other than SQLITE_DONE is a failure, even though the rows read so far stay in
    // records.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) std::fprintf(stderr, "search_bench: sqlite: %s\n", sqlite3_errmsg(db_));
    return rc == SQLITE_DONE;
}

}  // namespace bench
