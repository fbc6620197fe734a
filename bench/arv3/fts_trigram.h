// The benchmark's searches answered by SQLite FTS5 with the trigram tokenizer
// over the same document texts: a baseline for TO_SEARCH's figures.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

class TrigramIndex {
  public:
    TrigramIndex() = default;
    TrigramIndex(const TrigramIndex&) = delete;
    TrigramIndex& operator=(const TrigramIndex&) = delete;
    ~TrigramIndex();

    // Creates `path` (replacing it) with the title, applicant and number of
    // documents 1..documents in UTF-8, rowid the record number, and the
    // country beside them unindexed. False with a message on stderr on
    // failure.
    bool build(const std::string& path, std::uint32_t documents);

    // Opens a database that build() made, closing the one open; false with a
    // message on stderr on failure.
    bool open(const std::string& path);
    void close();

    // Rows whose `column` ("title", "applicant" or "number") holds `text`
    // (UTF-8, at least three characters) as a substring, and whose country
    // starts with `countryPrefix` when that is not empty; each row's rowid,
    // number and country are read. -1 on failure.
    long search(const std::string& column, const std::string& text,
                const std::string& countryPrefix = {});

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace bench
