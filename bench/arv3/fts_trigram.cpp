#include "bench/arv3/fts_trigram.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "bench/arv3/bench_collection.h"
#include "platform/text/codepage.h"

namespace bench {

namespace {

bool exec(sqlite3* db, const char* text) {
    char* message = nullptr;
    if (sqlite3_exec(db, text, nullptr, nullptr, &message) == SQLITE_OK) return true;
    std::fprintf(stderr, "search_bench: sqlite: %s\n", message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

void bindText(sqlite3_stmt* st, int index, const std::string& text) {
    sqlite3_bind_text(st, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// An FTS5 string: the text in double quotes, its own quotes doubled.
std::string phrase(const std::string& text) {
    std::string q = "\"";
    for (char c : text) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace

TrigramIndex::~TrigramIndex() {
    close();
}

bool TrigramIndex::open(const std::string& path) {
    close();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "search_bench: cannot open %s\n", path.c_str());
    return false;
}

void TrigramIndex::close() {
    sqlite3_close(db_);
    db_ = nullptr;
}

bool TrigramIndex::build(const std::string& path, std::uint32_t documents) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        std::fprintf(stderr, "search_bench: cannot create %s\n", path.c_str());
        return false;
    }
    if (!exec(db_,
              "CREATE VIRTUAL TABLE docs USING fts5(title, applicant, number, country UNINDEXED,"
              " tokenize='trigram')") ||
        !exec(db_, "BEGIN"))
        return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO docs(rowid, title, applicant, number, country)"
                           " VALUES(?,?,?,?,?)",
                           -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "search_bench: sqlite: %s\n", sqlite3_errmsg(db_));
        return false;
    }
    bool ok = true;
    for (std::uint32_t n = 1; n <= documents && ok; ++n) {
        const DocumentText d = documentText(n);
        sqlite3_bind_int64(st, 1, n);
        bindText(st, 2, text::cp1251ToUtf8(d.title));
        bindText(st, 3, text::cp1251ToUtf8(d.applicant));
        bindText(st, 4, d.number);
        bindText(st, 5, d.country);
        ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok) std::fprintf(stderr, "search_bench: sqlite: %s\n", sqlite3_errmsg(db_));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok && exec(db_, "COMMIT") && exec(db_, "INSERT INTO docs(docs) VALUES('optimize')");
}

long TrigramIndex::search(const std::string& column, const std::string& text,
                          const std::string& countryPrefix) {
    std::string sql = "SELECT rowid, number, country FROM docs WHERE " + column + " MATCH ?";
    if (!countryPrefix.empty()) sql += " AND substr(country, 1, ?2) = ?3";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "search_bench: sqlite: %s\n", sqlite3_errmsg(db_));
        return -1;
    }
    bindText(st, 1, phrase(text));
    if (!countryPrefix.empty()) {
        sqlite3_bind_int(st, 2, int(countryPrefix.size()));
        bindText(st, 3, countryPrefix);
    }
    long rows = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Read the columns a result row shows, as TO_SEARCH does.
        if (sqlite3_column_int64(st, 0) > 0 && sqlite3_column_bytes(st, 1) >= 0 &&
            sqlite3_column_bytes(st, 2) >= 0)
            ++rows;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? rows : -1;
}

}  // namespace bench
