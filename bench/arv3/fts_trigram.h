// The benchmark's searches answered by SQLite FTS5 with the trigram tokenizer
// over the same document texts, tuned as a careful user tunes it: one read-only
// connection held open with its lock, memory-mapped reads, a 256 MB page cache,
// temporary data in memory, and one prepared statement per kind of query kept
// and reused. The tokenizer is case-sensitive over the upper-case texts, so a
// phrase is exactly the substring test of the search program.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/arv3/search_mix.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

class TrigramIndex {
  public:
    // Part of the collection's stamp: a new schema builds the databases anew.
    static constexpr const char* kSchema = "fts5 trigram case_sensitive 1, rowid = record";

    TrigramIndex() = default;
    TrigramIndex(const TrigramIndex&) = delete;
    TrigramIndex& operator=(const TrigramIndex&) = delete;
    ~TrigramIndex();

    // Creates `path` (replacing it) with the title, applicant and number of
    // documents 1..documents in UTF-8, rowid the record number, and the IPC,
    // country and kind beside them unindexed. False with a message on stderr
    // on failure.
    bool build(const std::string& path, std::uint32_t documents);

    // Opens a database that build() made, closing the one open, and sets it up
    // for searching; false with a message on stderr on failure.
    bool open(const std::string& path);
    void close();

    // The rows the search program shows for `q` (at least three characters in
    // each text): their record numbers into `records`, in rowid order, and the
    // shown cells read as the program's grid holds them. False on failure.
    bool search(const MixQuery& q, std::vector<std::uint32_t>& records);

  private:
    struct Row {
        std::string ipc, number, kind;
    };
    sqlite3_stmt* statement(Shape shape);

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, 5> statements_{};
    std::vector<Row> rows_;
};

}  // namespace bench
