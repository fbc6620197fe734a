// The result set and the kept set of one search, and the routines that fill
// them: ALLADDVREM, ALLVREMPLUS, REMASSIV, with the text helpers B_SPACE and
// TOP_SPACE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arv3/core/records_ahead.h"
#include "platform/table/status.h"
#include "platform/table/table.h"

namespace arv3 {

// The filter copies of a result entry, one per field: AVREM11, AVREM13,
// AVREM19, AVREM511 as stored; AVREM71, AVREM72, AVREM54, AVREM57 in 1251,
// upper case; AVREM54EN, AVREM57EN upper case.
enum class EntryCopy {
    AVREM11,
    AVREM13,
    AVREM19,
    AVREM511,
    AVREM71,
    AVREM72,
    AVREM54,
    AVREM57,
    AVREM54EN,
    AVREM57EN
};

// One accepted document. The result set AVREM_1 is a list of entries: entry k
// holds the k-th element of each of the parallel lists AVREM_1_N1 to
// AVREM_1_N4 (the kept set AVREM_2 likewise). The entry text of AVREM_1
// itself is not kept: nothing reads it, and N1 to N4 hold its parts. The
// copies AVREM11 ... AVREM511 that the filters compare are not kept in the
// entry either: AVREM11, AVREM13, AVREM19 and AVREM511 are its own fields as
// stored, the others the reader gives by record number (EntryReader::copy). A
// search listing most of a collection holds an entry per document, so entries
// stay small.
struct ResultEntry {
    std::string N1;        // trimmed F51_1
    std::string N2;        // F19, a blank and F11, as stored
    std::string N3;        // F13 as stored
    std::uint32_t N4 = 0;  // record number
};

using ResultSet = std::vector<ResultEntry>;

enum class SearchField;
enum class CopyForm;
class SearchCache;
class KeptColumn;

// Reads the entry of the current record of the document table, the four
// fields of every entry, and the copies of the text fields the given filters
// compare. The table (and the cache) must outlive the reader.
class EntryReader {
  public:
    // Looks the fields up in `documents`; InvalidArgument when one is missing.
    // With a cache attached to the table, the four fields of an entry and the
    // copies are kept there.
    static table::Result<EntryReader> prepare(const table::Table& documents,
                                              const std::vector<SearchField>& copies,
                                              SearchCache* cache = nullptr);

    // The entry of the record the table stands on. Fails as Table::readRaw.
    table::Status read(ResultEntry& out) const;

    // Reads in one batch the four fields of those of `records` (ascending)
    // that are neither kept nor read ahead already; fields() and read() take
    // them from there until the next batch. A read failure is left for the
    // record's own read to report.
    void readAhead(std::span<const std::uint32_t> records) const;

    // The four fields of record n as stored, F11, F19, F13 and F51_1 one after
    // the other: kept, or read now with the table moved to n.
    table::Status fields(std::uint32_t n, std::string_view& out) const;

    // The copy of text field `f` (one of the reader's copies) of record n that
    // its filter compares: the stored text converted to code page 1251 and
    // upper-cased, its trailing blanks cut, or all of them kept when
    // `padded`. Kept, or read now with the table moved to n (a padded copy is
    // always read). `out` lives until the next call.
    table::Status copy(SearchField f, std::uint32_t n, bool padded, std::string_view& out) const;

    // Whether the stored value of F11, F19, F13 or F51_1 (the copy of the
    // number, country, kind code or IPC filter, `f`) of `entry`, as wide as
    // the field, begins with `prefix`.
    bool startsWith(const ResultEntry& entry, SearchField f, std::string_view prefix) const;

  private:
    struct Copy {
        SearchField field;
        int index;
        CopyForm form;
        KeptColumn* kept;
    };
    // F11, F19, F13 and F51_1 as stored, one after the other, of the current
    // record; the copies that lie among them kept on the way.
    table::Status readFields(std::string& out) const;
    const Copy* copyOf(SearchField f) const;
    void keepCopy(const Copy& c, std::uint32_t n, std::string_view raw) const;

    // The four fields of record n kept, or read ahead (and kept now); false
    // when neither.
    bool held(std::uint32_t n, std::string_view& out) const;

    const table::Table* documents_ = nullptr;
    int f11_ = -1, f19_ = -1, f13_ = -1, f51_1_ = -1;
    std::size_t w11_ = 0, w19_ = 0, w13_ = 0, w51_1_ = 0;
    std::size_t o11_ = 0, o51_1_ = 0;  // offsets in the record
    KeptColumn* kept_ = nullptr;
    std::vector<Copy> copies_;
    mutable std::string fields_, piece_, value_;
    // The four fields of the records read ahead.
    mutable RecordsAhead ahead_;
    mutable std::vector<std::uint32_t> wanted_;
};

// Appends the entry of the document table's current record to AVREM_1.
table::Status ALLADDVREM(const EntryReader& reader, ResultSet& AVREM_1);

// Makes room for one more entry in `set`, which ends with at most `most`
// entries. Past a few thousand entries the room for all `most` is taken at
// once: a long list then neither moves nor stands twice in memory while it
// grows, and room not yet written takes no memory pages.
void roomForOneMore(ResultSet& set, std::size_t most);

// Appends the result entry at `position` to the kept set. The entry is moved:
// the result set is only left to be replaced by the kept set (REMASSIV).
void ALLVREMPLUS(ResultSet& AVREM_1, std::size_t position, ResultSet& AVREM_2);

// The kept entries become the result set; the kept set is emptied.
void REMASSIV(ResultSet& AVREM_1, ResultSet& AVREM_2);

// `text` followed by blanks up to `width` characters; a longer text unchanged.
std::string B_SPACE(std::string_view text, std::size_t width);

// The blanks in front of `text` up to `width`, then the text; a longer text
// unchanged.
std::string TOP_SPACE(std::string_view text, std::size_t width);

}  // namespace arv3
