// The result set and the kept set of one search, and the routines that fill
// them: ALLADDVREM, ALLVREMPLUS, REMASSIV, with the text helpers B_SPACE and
// TOP_SPACE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/status.h"
#include "platform/table/table.h"

namespace arv3 {

// One accepted document. The result set AVREM_1 is a list of entries: entry k
// holds the k-th element of each of the parallel lists AVREM_1, AVREM_1_N1 to
// AVREM_1_N4 and AVREM11 ... AVREM511 (the kept set AVREM_2 likewise).
struct ResultEntry {
    // F51_1 trimmed and padded to 12, F19, blank, F11, two blanks, F13, twenty
    // blanks, the record number.
    std::string text;
    std::string N1;        // trimmed F51_1
    std::string N2;        // F19, a blank and F11, as stored
    std::string N3;        // F13 as stored
    std::uint32_t N4 = 0;  // record number

    // Per-field copies for the filters. Only those a filter of the search will
    // compare are taken; the others stay empty.
    std::string AVREM11, AVREM13, AVREM19, AVREM511;  // as stored
    std::string AVREM71, AVREM72, AVREM54, AVREM57;   // 1251, upper case
    std::string AVREM54EN, AVREM57EN;                 // upper case
};

using ResultSet = std::vector<ResultEntry>;

enum class SearchField;
enum class CopyForm;
class SearchCache;
class KeptColumn;

// Reads the entry of the current record of the document table: the four
// fields of every entry and the copies the given filters compare. The table
// (and the cache) must outlive the reader.
class EntryReader {
  public:
    // Looks the fields up in `documents`; InvalidArgument when one is missing.
    // With a cache attached to the table, the four fields of an entry are
    // kept there.
    static table::Result<EntryReader> prepare(const table::Table& documents,
                                              const std::vector<SearchField>& copies,
                                              SearchCache* cache = nullptr);

    // The entry of the record the table stands on. Fails as Table::readRaw.
    table::Status read(ResultEntry& out) const;

  private:
    struct Copy {
        int field;
        std::string ResultEntry::*member;
        CopyForm form;
    };
    // F11, F19, F13 and F51_1 as stored, one after the other.
    table::Status readFields(std::string& out) const;

    const table::Table* documents_ = nullptr;
    int f11_ = -1, f19_ = -1, f13_ = -1, f51_1_ = -1;
    std::size_t w11_ = 0, w19_ = 0, w13_ = 0;
    KeptColumn* kept_ = nullptr;
    std::vector<Copy> copies_;
    mutable std::string fields_, piece_;
};

// Appends the entry of the document table's current record to AVREM_1.
table::Status ALLADDVREM(const EntryReader& reader, ResultSet& AVREM_1);

// Appends the result entry at `position` to the kept set.
void ALLVREMPLUS(const ResultSet& AVREM_1, std::size_t position, ResultSet& AVREM_2);

// The kept entries become the result set; the kept set is emptied.
void REMASSIV(ResultSet& AVREM_1, ResultSet& AVREM_2);

// `text` followed by blanks up to `width` characters; a longer text unchanged.
std::string B_SPACE(std::string_view text, std::size_t width);

// The blanks in front of `text` up to `width`, then the text; a longer text
// unchanged.
std::string TOP_SPACE(std::string_view text, std::size_t width);

// `text` without its trailing blanks.
std::string_view trimRight(std::string_view text);

}  // namespace arv3
