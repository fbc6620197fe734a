// A generated collection for the search benchmark: the texts of each document
// (the same for the same record number, so other engines can index them too),
// and base.db1 / base.db2 with the eleven indexes as the builder builds them,
// kept between runs beside an SQLite FTS5 database of the same texts.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// The searched texts of one document, upper-case code page 1251 where the
// collection keeps them so.
struct DocumentText {
    std::string number;     // F11, seven digits
    std::string country;    // F19
    std::string kind;       // F13
    std::string ipc;        // F51_1
    std::string title;      // F54R; F54 holds its UTF-8 form
    std::string applicant;  // F71R; F71 holds its UTF-8 form
};

// Texts of document `n` (1-based). One title in 100 holds kTitleWord, one
// applicant in 500 is kApplicant; numbers are 2100000 + n; one country in three
// is "SU", the others "RU".
DocumentText documentText(std::uint32_t n);

// UTF-8 texts of the marker values.
inline constexpr const char* kTitleWord = "ФИЛЬТРАЦИЯ";
inline constexpr const char* kApplicant = "ГИДРОМАШСТРОЙ";

struct BuildTimes {
    bool built = false;  // false: the collection was kept from an earlier run
    double tables = 0;   // seconds to write base.db1 and base.db2
    double indexes = 0;  // seconds to build the indexes
    int indexCount = 0;
    double fts = 0;  // seconds to build the FTS5 database
};

// Bytes of disk one document takes: its records in base.db1 and base.db2,
// its eleven signatures and its share of the FTS5 database.
inline constexpr std::uint64_t kBytesPerDocument = 57654 + 7201 + 5 * 16 + 6 * 64 + 1500;

// The FTS5 database beside the tables.
inline constexpr const char* kFtsFile = "fts.sqlite";

// Makes `folder` hold the collection of `documents` documents: base.db1,
// base.db2, the eleven indexes and kFtsFile. A folder that a finished build of
// the same size by the same generator left is used as it is; anything else in
// it is replaced. The tables are left closed. False with a message on stderr
// on failure (also when the disk has too little room).
bool prepareCollection(const std::string& folder, std::uint32_t documents, BuildTimes& times);

}  // namespace bench
