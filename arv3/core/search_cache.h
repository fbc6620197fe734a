// What searches keep of the collection's tables while the search program
// holds them open: per record the fields of a result entry and, per searched
// field, the trimmed upper-case text its lead test compares. The program opens
// the tables exclusively and writes no field of them (it only marks
// deletions), so what is kept stays true until they close. Filled record by
// record as searches read them, up to a budget of bytes (one region of memory
// that takes pages as it fills); emptied when the tables turn out to be other
// opens than those it was filled from, and by clear() when the program closes
// them. Used from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "arv3/core/search_result_set.h"
#include "platform/os/memory_region.h"
#include "platform/table/table.h"

namespace arv3 {

class SearchCache;

// Byte strings kept per record of one table; each at most 65,534 bytes.
class KeptColumn {
  public:
    // The kept bytes of record n (1-based); false when none are kept.
    bool find(std::uint32_t n, std::string_view& out) const {
        if (n == 0 || n > records_ || length_[n - 1] == 0) return false;
        out = std::string_view(base_ + offset_[n - 1], length_[n - 1] - 1u);
        return true;
    }

    // Keeps `bytes` as record n's while the cache's budget allows; nothing
    // otherwise.
    void keep(std::uint32_t n, std::string_view bytes);

  private:
    friend class SearchCache;
    KeptColumn(SearchCache& cache, std::uint32_t records, std::uint32_t* offset,
               std::uint16_t* length);

    SearchCache& cache_;
    const char* base_;
    std::uint32_t records_;
    std::uint32_t* offset_;  // from the start of the cache's memory
    std::uint16_t* length_;  // length + 1; 0: nothing kept
};

// The column keys the search uses: the fields of result entries, and the
// test text of a field (its index) of the document or the upper-case table.
inline constexpr int kEntryColumn = 0;
inline constexpr int testColumn(bool upperCaseTable, int field) {
    return (upperCaseTable ? 2 : 1) * 65536 + field;
}

class SearchCache {
  public:
    // The bytes kept at most: about the titles, applicants, inventors and
    // result fields of 300,000 documents.
    static constexpr std::size_t kDefaultBudget = std::size_t(64) << 20;
    static constexpr std::size_t kSpareEntries = 4096;
    // Test texts of wider fields (the abstracts, 4,100 and 8,200 bytes) are
    // read afresh each time: the abstracts of a broad search would take the
    // whole budget, more than the rest of the program.
    static constexpr std::size_t kWidestKeptField = 2100;

    explicit SearchCache(std::size_t budget = kDefaultBudget) : budget_(budget) {}
    // Its columns count their bytes into the cache: it stays where it is.
    SearchCache(const SearchCache&) = delete;
    SearchCache& operator=(const SearchCache&) = delete;

    // Makes the cache belong to these opens of the document table and its
    // upper-case twin (which may be absent), emptying it when it held values
    // of other opens or another record count.
    void attach(const table::Table& documents, const table::Table* upperCase);

    // Drops everything kept; the next attach starts afresh.
    void clear();

    // The column of record values under `key` (chosen by the caller, one per
    // kind of value), made empty on first use; null before attach().
    KeptColumn* column(int key);

    // Bytes taken by what is kept.
    std::size_t bytes() const { return used_; }

    // An empty result set with the room the sets of earlier searches had, and
    // a set given back when a search is done with it (its room is kept up to
    // kSpareEntries entries).
    ResultSet takeSet();
    void giveBack(ResultSet&& set);

  private:
    friend class KeptColumn;
    // `n` bytes of the cache's memory aligned to `align`; null when the
    // budget is spent.
    char* take(std::size_t n, std::size_t align = 1);

    std::size_t budget_;
    os::MemoryRegion memory_;  // reserved at the first column, taken from the start
    std::size_t used_ = 0;
    std::uint64_t documentsOpen_ = 0, upperCaseOpen_ = 0;
    std::uint32_t records_ = 0;
    bool attached_ = false;
    std::map<int, std::unique_ptr<KeptColumn>> columns_;
    std::vector<ResultSet> spareSets_;
};

}  // namespace arv3
