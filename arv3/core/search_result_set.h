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
// AVREM_1_N4 and AVREM11 ... AVREM511 (the kept set AVREM_2 likewise). The
// entry text of AVREM_1 itself is not kept: nothing reads it, and N1 to N4
// hold its parts; a search listing most of a collection holds an entry per
// document, so entries stay small.
struct ResultEntry {
    std::string N1;        // trimmed F51_1
    std::string N2;        // F19, a blank and F11, as stored
    std::string N3;        // F13 as stored
    std::uint32_t N4 = 0;  // record number

    // The copies the filters of the search compare, in the order the reader
    // takes them (EntryReader::slotOf); none when the search has no filter.
    std::vector<std::string> copies;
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
    // Each entry gets the copies of `copies`, in that order. With a cache attached to the table,
    // the four fields of an entry are kept there.
    static table::Result<EntryReader> prepare(const table::Table& documents,
                                              const std::vector<SearchField>& copies,
                                              SearchCache* cache = nullptr);

    // The entry of the record the table stands on. Fails as Table::readRaw.
    table::Status read(ResultEntry& out) const;

    // Where an entry holds a copy; -1 when the reader takes none.
    int slotOf(EntryCopy copy) const;

  private:
    struct Copy {
        EntryCopy copy;
        int field;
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
