// What searches keep of the collection's tables while the search program
// holds them open: per record the fields of a result entry and, per searched
// field, the trimmed upper-case text its lead test or its filter compares. The
// program opens the tables exclusively and writes no field of them (it only
// marks deletions), so what is kept stays true until they close. Filled record
// by record as searches read them, up to a budget of bytes; each kind of value
// in a region of memory of its own that takes pages as it fills, its texts one
// after the other, so that a search can also read them all in one pass.
// Emptied when the tables turn out to be other opens than those it was filled
// from, and by clear() when the program closes them. Used from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "arv3/core/search_result_set.h"
#include "platform/os/memory_region.h"
#include "platform/table/table.h"

namespace arv3 {

class SearchCache;

// The runs of three and of four bytes a text holds, each hashed to one of
// 512 bits: a text that holds another holds its runs, so a mark lacking one of
// the other's bits rules it out without reading the text.
struct RunMark {
    static constexpr int kWords = 8;
    std::uint64_t bits[kWords] = {};
    static RunMark of(std::string_view text);
    bool covers(const RunMark& o) const {
        std::uint64_t missing = 0;
        for (int k = 0; k < kWords; ++k) missing |= o.bits[k] & ~bits[k];
        return missing == 0;
    }
};

// Byte strings kept per record of one table, each at most 65,534 bytes, one
// after the other with a zero byte after each; with their run marks when the
// column is made for tests.
class KeptColumn {
  public:
    // The kept bytes of record n (1-based); false when none are kept. What a
    // search keeps is found from the next time the cache gives the column
    // out (SearchCache::column), so that a search writes its texts one after
    // the other and not their slots all over the records.
    bool find(std::uint32_t n, std::string_view& out) const {
        if (!holds(n) || length_[n - 1] == 0) return false;
        out = std::string_view(texts_ + offset_[n - 1], length_[n - 1] - 1u);
        return true;
    }

    // Keeps `bytes` as record n's while the cache's budget allows; nothing
    // otherwise.
    void keep(std::uint32_t n, std::string_view bytes);

    // Clears in `bits` (bit (n - 1) % 64 of word (n - 1) / 64 for record n)
    // the kept records whose marks show that their bytes cannot hold a text
    // whose mark is `mark` (columns with marks only). The marks of the texts
    // kept without them are made first: the first search of a column makes
    // none, its next ones make them as they keep texts.
    void narrowByMarks(const RunMark& mark, std::vector<std::uint64_t>& bits);
    bool marked() const { return marks_ != nullptr; }

    // The marks of 64 records side by side, bit by bit: word j of block w
    // holds bit j of the marks of records 64 w + 1 .. 64 w + 64, so that a
    // mark's few bits over many records are a few words a block.
    struct MarkBlock {
        std::uint64_t bits[RunMark::kWords * 64];
    };

    // Asks the processor to bring record n's kept bytes near, for a find()
    // soon after.
    void prefetch(std::uint32_t n) const {
        if (!holds(n) || length_[n - 1] == 0) return;
        __builtin_prefetch(texts_ + offset_[n - 1]);
        if (length_[n - 1] > 64) __builtin_prefetch(texts_ + offset_[n - 1] + 64);
    }

    // Records kept, and the bytes of their texts, as find() sees them.
    std::size_t kept() const { return settled_; }
    std::size_t textBytes() const { return settledBytes_; }

    // Calls visit(n) once for each kept record n whose bytes hold `needle`
    // (not empty, no zero byte), in no particular order, reading the kept
    // texts in one pass; records kept by now are found from here on.
    void scan(std::string_view needle, const std::function<void(std::uint32_t)>& visit);

  private:
    friend class SearchCache;
    KeptColumn(SearchCache& cache, std::uint32_t records, std::size_t room, bool marked);

    // Whether record n is kept, found or not yet; a look at the few words of
    // held_ spares the slots' pages a search does not need.
    bool holds(std::uint32_t n) const {
        return n != 0 && n <= records_ && (held_[(n - 1) / 64] >> ((n - 1) % 64) & 1);
    }
    // Writes the slots of the records kept since the last call.
    void settle();
    // Makes the marks of the kept records (of record n with its bytes) that
    // have none yet.
    void makeMarks();
    void mark(std::uint32_t n, std::string_view bytes);
    bool valid() const {
        return offset_ && length_ && texts_ && held_.size() &&
               (!marked_ || (marks_ && keptWords_.size()));
    }

    SearchCache& cache_;
    std::uint32_t records_;
    bool marked_;
    bool dense_ = false;  // enough records kept for large pages everywhere
    // Per record, written as records are settled; the texts one after the
    // other, their first pages small.
    os::MemoryRegion slots_;
    os::MemoryRegion markSlots_;
    os::MemoryRegion region_;
    // Which records of each block of 64 have their marks in it, and how many
    // of the records kept (in order_) have theirs.
    std::vector<std::uint64_t> keptWords_;
    std::size_t markedUpTo_ = 0;
    bool markAsKept_ = false;
    std::uint32_t* offset_ = nullptr;  // from texts_
    std::uint16_t* length_ = nullptr;  // length + 1; 0: nothing kept
    MarkBlock* marks_ = nullptr;
    char* texts_ = nullptr;
    std::size_t room_ = 0;  // bytes for texts
    std::size_t used_ = 0;
    std::vector<std::uint32_t> order_;  // the records kept, in the order of their texts
    // Which records are kept (found or not yet); of order_, how many have
    // their slots, the bytes of their texts, and the lengths of the others.
    std::vector<std::uint64_t> held_;
    std::size_t settled_ = 0, settledBytes_ = 0;
    std::vector<std::uint16_t> unsettled_;
};

// The column keys the search uses: the fields of result entries, the test
// text of a field (its index) of the document or the upper-case table, and
// the filter copy of a field of the document table.
inline constexpr int kEntryColumn = 0;
inline constexpr int testColumn(bool upperCaseTable, int field) {
    return (upperCaseTable ? 2 : 1) * 65536 + field;
}
inline constexpr int copyColumn(int field) {
    return 3 * 65536 + field;
}

class SearchCache {
  public:
    // The bytes kept at most: about the titles, applicants, inventors and
    // result fields of 300,000 documents.
    static constexpr std::size_t kDefaultBudget = std::size_t(80) << 20;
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
    // kind of value), made empty on first use for values of at most `width`
    // bytes, with run marks when `marked`; null before attach() or when the
    // budget has no room for its record slots.
    KeptColumn* column(int key, std::size_t width = 65534, bool marked = false);

    // Bytes taken by what is kept.
    std::size_t bytes() const { return used_; }

    // An empty result set with the room the sets of earlier searches had, and
    // a set given back when a search is done with it (its room is kept up to
    // kSpareEntries entries).
    ResultSet takeSet();
    void giveBack(ResultSet&& set);

    // Bits over the records that one search at a time uses, kept with their
    // room between searches.
    std::vector<std::uint64_t>& bits(int which) { return bits_[which]; }

  private:
    friend class KeptColumn;
    // Whether `n` more bytes fit the budget; counts them when they do.
    bool take(std::size_t n);

    std::size_t budget_;
    std::size_t used_ = 0;
    std::uint64_t documentsOpen_ = 0, upperCaseOpen_ = 0;
    std::uint32_t records_ = 0;
    bool attached_ = false;
    std::map<int, std::unique_ptr<KeptColumn>> columns_;
    std::vector<ResultSet> spareSets_;
    std::vector<std::uint64_t> bits_[2];
};

}  // namespace arv3
