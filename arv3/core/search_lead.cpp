#include "arv3/core/search_lead.h"

#include <algorithm>
#include <bit>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arv3/core/records_ahead.h"
#include "arv3/core/search_cache.h"
#include "arv3/core/search_candidates.h"
#include "arv3/core/substring.h"
#include "arv3/core/trim.h"
#include "hsx/bit_slices.h"
#include "hsx/hsx.h"
#include "platform/text/codepage.h"

namespace arv3 {

namespace {

constexpr std::size_t kReserved = 256;  // result entries made room for at once

// What a candidate's test costs, by what the machines measured take: one kept
// text looked at, and one byte of kept texts read in one pass.
constexpr double kKeptTestNs = 60;
constexpr double kScanByteNs = 0.1;
// Kept texts fetched ahead of their test.
constexpr std::size_t kAhead = 8;
// Candidates tested, and entries read, a batch at a time: each batch's reads
// are one call, which waits for the disk about as long for many reads as for
// a few. Batches begin small and grow, to kFewBatch candidates while the
// search has tested fewer than kMany, so that a search of few candidates
// takes little new memory for their values, then to kBatch candidates or
// kBatchBytes of values.
constexpr std::size_t kFirstBatch = 16;
constexpr std::size_t kFewBatch = 64;
constexpr std::size_t kMany = 1024;
constexpr std::size_t kBatch = 256;
constexpr std::size_t kBatchBytes = 256 * 1024;
// Titles (1,100 and 1,024 bytes) are long enough for most of their
// signature's bits to be set: their kept texts carry run marks. Names are
// short, their signatures sparse: their candidates mostly hold the text.
constexpr std::size_t kMarkedFrom = 1024;

// Upper-cases in place: the candidate buffer is reused for every record.
void upperInPlace(std::string& text) {
    for (char& c : text) c = static_cast<char>(text::upper1251(static_cast<unsigned char>(c)));
}

// Whether `needle` occurs in a stored value that is `text` (no trailing
// blanks) followed by `padding` blanks. Only a needle that ends in blanks can
// reach into the padding, as far as its blanks go.
bool occursIn(std::string_view needle, std::string_view text, std::size_t padding,
              std::string& scratch) {
    if (needle.empty()) return true;
    const std::size_t body = needle.find_last_not_of(' ');
    const std::size_t blanks =
        body == std::string_view::npos ? needle.size() : needle.size() - body - 1;
    if (blanks > 0) {
        scratch.assign(text).append(std::min(blanks, padding), ' ');
        text = scratch;
    }
    return holds(text, needle);
}

void setBit(std::vector<std::uint64_t>& bits, std::uint32_t n) {
    bits[(n - 1) / 64] |= std::uint64_t(1) << ((n - 1) % 64);
}

bool has(const std::vector<std::uint64_t>& bits, std::uint32_t n) {
    return bits[(n - 1) / 64] >> ((n - 1) % 64) & 1;
}

// The records set in `bits`, one after the other in ascending order.
class RecordCursor {
  public:
    explicit RecordCursor(const std::vector<std::uint64_t>& bits)
        : bits_(bits), mask_(bits.empty() ? 0 : bits[0]) {}
    // The next record, or 0 after the last.
    std::uint32_t next() {
        while (mask_ == 0) {
            if (++word_ >= bits_.size()) return 0;
            mask_ = bits_[word_];
        }
        const unsigned bit = unsigned(std::countr_zero(mask_));
        mask_ &= mask_ - 1;
        return std::uint32_t(word_ * 64 + bit + 1);
    }

  private:
    const std::vector<std::uint64_t>& bits_;
    std::size_t word_ = 0;
    std::uint64_t mask_;
};

std::size_t population(const std::vector<std::uint64_t>& bits) {
    return hsx::countBits(bits.data(), bits.size());
}

// The lead field's test of one candidate: whether its stored test value,
// upper-cased, holds the needle; the trimmed upper-case value is kept.
struct LeadTest {
    std::string needle;
    const table::Table* table = nullptr;
    table::Table* positioned = nullptr;
    int field = -1;
    std::size_t width = 0;
    KeptColumn* kept = nullptr;
    // The coded fields of the entry (number, country, kind code, first IPC)
    // come from the entry's kept fields: their place among them.
    bool fromEntry = false;
    std::size_t entryAt = 0;
    // The runs of the needle up to its trailing blanks, which are all within
    // the text of a record that holds it (search_cache.h).
    RunMark mark;
    bool marked = false;
    mutable std::string value, scratch;
    // The stored test values read ahead.
    mutable RecordsAhead ahead;
    mutable std::vector<std::uint32_t> wanted;

    // Reads in one batch the values that test() would read from the tables
    // for those of `records` (ascending); a read failure is left for the
    // record's own read to report.
    void readAhead(const EntryReader& reader, std::span<const std::uint32_t> records) const {
        if (fromEntry) return reader.readAhead(records);
        wanted.clear();
        std::string_view seen;
        for (std::uint32_t n : records)
            if (kept == nullptr || !kept->find(n, seen)) wanted.push_back(n);
        const table::Table::FieldRun run{field, field};
        ahead.read(*table, wanted, {&run, 1});
    }

    // Whether record n (the tables stand on it) passes; a read failure is
    // returned.
    table::Status test(const EntryReader& reader, std::uint32_t n, bool& passes) const {
        std::string_view text;
        if (fromEntry) {
            std::string_view fields;
            if (table::Status s = reader.fields(n, fields); !s) return s;
            value.assign(trimRight(fields.substr(entryAt, width)));
            upperInPlace(value);
            text = value;
        } else if (kept == nullptr || !kept->find(n, text)) {
            std::string_view stored;
            if (ahead.find(n, stored)) {
                value.assign(trimRight(stored));
            } else {
                if (table::Status s = table->readRaw(field, value); !s) return s;
                value.resize(trimRight(value).size());
            }
            upperInPlace(value);
            if (kept != nullptr && !table->eof()) kept->keep(n, value);
            text = value;
        }
        passes = occursIn(needle, text, width - std::min(width, text.size()), scratch);
        return table::Status::ok();
    }
};

// Where F11, F19, F13 or F51_1 (`name`) lies among an entry's kept fields,
// and how wide it is; false for any other field.
bool entryPlace(const table::Table& documents, std::string_view name, std::size_t& at,
                std::size_t& width) {
    at = 0;
    for (std::string_view f : {field::F11, field::F19, field::F13, field::F51_1}) {
        const int i = documents.fieldIndex(f);
        if (i < 0) return false;
        const std::size_t w = std::size_t(documents.structure()[std::size_t(i)].width);
        if (f == name) {
            width = w;
            return true;
        }
        at += w;
    }
    return false;
}

// The accepting part of one lead search: the candidates tested in ascending
// order, each accepted one appended, until the cap stops it.
class LeadPhase {
  public:
    LeadPhase(SearchRun& run, const LeadTest& test, bool tested, bool INDIVIDUAL)
        : run_(run),
          test_(test),
          tested_(tested),
          individual_(INDIVIDUAL),
          capped_(INDIVIDUAL && run.cap >= 1),
          records_(run.documents.recordCount()),
          most_(run.capReached(INDIVIDUAL, records_) ? std::size_t(run.cap) : records_),
          mostInBatch_(tested ? std::clamp<std::size_t>(
                                    kBatchBytes / std::max<std::size_t>(test.width, 1), 1, kBatch)
                              : kBatch),
          batchSize_(std::min(kFirstBatch, mostInBatch_)) {
        run.AVREM_1.reserve(run.capReached(INDIVIDUAL, kReserved) ? std::size_t(run.cap)
                                                                  : kReserved);
    }

    // Tests and accepts the candidates of `bits`, then leaves the tables on
    // `last`, or on the candidate where the cap stopped the phase.
    void walk(const std::vector<std::uint64_t>& bits, std::uint32_t last) {
        last_ = last;
        if (scanPays(bits))
            testByScan(bits);
        else
            testEach(bits);
        run_.documents.goTo(last_);
        if (test_.positioned != nullptr) test_.positioned->goTo(last_);
    }

  private:
    // With most candidates' texts kept, one pass over the kept texts tests
    // them all for less than looking at each.
    bool scanPays(const std::vector<std::uint64_t>& bits) const {
        const KeptColumn* kept = test_.kept;
        return tested_ && kept != nullptr && !run_.capReached(individual_, 1) &&
               !test_.needle.empty() && test_.needle.back() != ' ' &&
               test_.needle.find('\0') == std::string::npos &&
               double(kept->textBytes()) * kScanByteNs <
                   double(population(bits)) * double(kept->kept()) / records_ * kKeptTestNs;
    }

    // The kept texts in one pass; the candidates whose texts are not kept are
    // read a batch at a time.
    void testByScan(const std::vector<std::uint64_t>& bits) {
        std::vector<std::uint64_t>& passed = run_.cache.bits(1);
        passed.assign(bits.size(), 0);
        test_.kept->scan(test_.needle, [&](std::uint32_t n) {
            if (n <= records_ && has(bits, n)) setBit(passed, n);
        });
        std::string_view seen;
        RecordCursor each(bits);
        for (std::uint32_t n = each.next(); n != 0;) {
            batch_.clear();
            for (; n != 0 && batch_.size() < batchSize_; n = each.next())
                if (!test_.kept->find(n, seen)) batch_.push_back(n);
            grow();
            test_.readAhead(run_.reader, batch_);
            for (std::uint32_t m : batch_) {
                bool passes = false;
                if (!testOne(m, passes)) return;
                if (passes) setBit(passed, m);
            }
        }
        for (RecordCursor accepted(passed); const std::uint32_t n = accepted.next();) {
            passed_.push_back(n);
            if (passed_.size() == kBatch && !acceptPassed()) return;
        }
        acceptPassed();
    }

    // A batch at a time: the values of the candidates read at once, each
    // candidate tested (the kept texts of those a few ahead fetched
    // meanwhile); the entries of those that pass read a batch at a time too
    // and appended.
    void testEach(const std::vector<std::uint64_t>& bits) {
        RecordCursor each(bits);
        while (nextBatch(each)) {
            if (tested_) test_.readAhead(run_.reader, batch_);
            for (std::size_t k = 0; k < batch_.size(); ++k) {
                if (test_.kept != nullptr && k + kAhead < batch_.size())
                    test_.kept->prefetch(batch_[k + kAhead]);
                bool passes = false;
                if (!testOne(batch_[k], passes)) return;
                // A capped phase tests no candidate after the one that
                // reaches the cap.
                if (passes && capped_ && !accept(batch_[k])) return;
                if (passes && !capped_) passed_.push_back(batch_[k]);
            }
            // A test that reads the entry fields has them at hand now.
            if ((test_.fromEntry || passed_.size() >= kBatch) && !acceptPassed()) return;
        }
        acceptPassed();
    }

    // The next records of `each` into batch_; false when none is left.
    bool nextBatch(RecordCursor& each) {
        batch_.clear();
        for (std::uint32_t n; batch_.size() < batchSize_ && (n = each.next()) != 0;)
            batch_.push_back(n);
        grow();
        return !batch_.empty();
    }

    void grow() {
        taken_ += batch_.size();
        batchSize_ = std::min({2 * batchSize_, mostInBatch_, taken_ < kMany ? kFewBatch : kBatch});
    }

    // Accepts the records passed so far in order, their entries read a batch
    // at a time (as many as the cap can still take); false when the phase
    // ends.
    bool acceptPassed() {
        for (std::size_t from = 0; from < passed_.size(); from += kBatch) {
            const auto batch =
                std::span(passed_).subspan(from, std::min(kBatch, passed_.size() - from));
            std::size_t room = batch.size();
            if (capped_)
                room = std::min(room, std::size_t(run_.cap) -
                                          std::min(run_.AVREM_1.size(), std::size_t(run_.cap)));
            run_.reader.readAhead(batch.first(room));
            for (std::uint32_t n : batch)
                if (!accept(n)) return false;
        }
        passed_.clear();
        return true;
    }

    // False when a read failed (left in run.error).
    bool testOne(std::uint32_t n, bool& passes) {
        run_.documents.goTo(n);
        if (test_.positioned != nullptr) test_.positioned->goTo(n);
        passes = true;
        if (!tested_) return true;
        if (table::Status s = test_.test(run_.reader, n, passes); !s) {
            run_.error = s;
            return false;
        }
        return true;
    }

    // Appends record n; false when the phase ends here (a read failure, or
    // the cap).
    bool accept(std::uint32_t n) {
        run_.documents.goTo(n);
        roomForOneMore(run_.AVREM_1, most_);
        if (table::Status s = ALLADDVREM(run_.reader, run_.AVREM_1); !s) {
            run_.error = s;
            return false;
        }
        if (!run_.capReached(individual_, run_.AVREM_1.size())) return true;
        last_ = n;
        return false;
    }

    SearchRun& run_;
    const LeadTest& test_;
    bool tested_;
    bool individual_;
    bool capped_;
    std::uint32_t records_;
    std::size_t most_;
    std::uint32_t last_ = 0;
    std::size_t mostInBatch_, batchSize_;
    std::size_t taken_ = 0;  // records put in batches so far
    std::vector<std::uint32_t> batch_, passed_;
};

// The lead index's candidates into `bits`, without records past the table's
// last; false when there is none (the index cannot be opened, holds no
// record, or its read failed at once).
bool leadCandidates(SearchRun& run, SearchField f, std::vector<std::uint64_t>& bits) {
    const std::string path = run.BASEDIR + std::string(leadIndexFile(f, run.criteria));
    const int handle = openSearchIndex(path);
    if (handle < 0) return false;  // no candidates, no message
    const bool set = hsx::HS_SET(handle, run.criteria.*ruleOf(f).text) >= 0;
    // A read error ends the candidates where it came, as the walk would.
    const int found = set ? hsx::candidateBits(handle, bits) : 0;
    hsx::HS_CLOSE(handle);
    if (!set || found == 0 || found == hsx::HS_ERR_MEMORY) return false;
    // An index left over from before a pack may name records that are gone;
    // they are no documents.
    const std::uint32_t records = run.documents.recordCount();
    const std::size_t words = (std::size_t(records) + 63) / 64;
    if (bits.size() >= words) {
        bits.resize(words);
        if (records % 64 && !bits.empty()) bits.back() &= ~std::uint64_t(0) >> (64 - records % 64);
    }
    return true;
}

// The highest record set in `bits`, 0 when none is.
std::uint32_t lastRecord(const std::vector<std::uint64_t>& bits) {
    for (std::size_t w = bits.size(); w-- > 0;)
        if (bits[w]) return std::uint32_t(w * 64 + 64 - unsigned(std::countl_zero(bits[w])));
    return 0;
}

}  // namespace

void leadSearch(SearchRun& run, SearchField f, bool INDIVIDUAL) {
    const FieldRule& rule = ruleOf(f);
    offerSearchText(run, f);

    const bool allIpc = f == SearchField::F51 && !run.criteria.SHOW0MPK;
    const std::string_view testName = allIpc ? rule.allIpcTestField : rule.testField;
    const bool tested = rule.strict == nullptr || run.criteria.*rule.strict;
    const std::string& text = run.criteria.*rule.text;

    LeadTest test;
    test.needle = text::upper1251(f == SearchField::F51 ? trimBlanks(text) : text);
    test.positioned = rule.testOnUpperCase ? run.upperCase : nullptr;
    test.table = rule.testOnUpperCase ? run.upperCase : &run.documents;
    if (tested) {
        if (test.table == nullptr) {
            run.error = table::Status::error(table::StatusCode::NotFound,
                                             "the upper-case table is not open");
            return;
        }
        test.field = test.table->fieldIndex(testName);
        if (test.field < 0) {
            run.error =
                table::Status::error(table::StatusCode::InvalidArgument,
                                     test.table->path() + ": no field " + std::string(testName));
            return;
        }
        test.width = std::size_t(test.table->structure()[std::size_t(test.field)].width);
        test.fromEntry =
            !rule.testOnUpperCase && entryPlace(run.documents, testName, test.entryAt, test.width);
        // The trimmed upper-case test texts are kept for later searches.
        if (!test.fromEntry && test.width <= SearchCache::kWidestKeptField)
            test.kept = run.cache.column(testColumn(rule.testOnUpperCase, test.field), test.width,
                                         test.width >= kMarkedFrom);
        const std::string_view body = trimRight(test.needle);
        test.marked = test.kept != nullptr && test.kept->marked() && body.size() >= 3;
        if (test.marked) test.mark = RunMark::of(body);
    }

    std::vector<std::uint64_t>& bits = run.cache.bits(0);
    if (!leadCandidates(run, f, bits)) return;
    // The walk over every candidate would leave the tables on the last one.
    const std::uint32_t last = lastRecord(bits);
    if (last == 0) return;
    const std::uint32_t records = run.documents.recordCount();
    for (SearchField g : run.narrowing) narrowByFilter(run.BASEDIR, g, run.criteria, records, bits);
    // Kept texts whose marks rule the needle out fail without being read.
    if (test.marked) test.kept->narrowByMarks(test.mark, bits);
    LeadPhase(run, test, tested, INDIVIDUAL).walk(bits, last);
}

void VFGREFER2(SearchRun& run, bool INDIVIDUAL) {
    leadSearch(run, SearchField::F57, INDIVIDUAL);
}
void VFGZAGOL2(SearchRun& run, bool INDIVIDUAL) {
    leadSearch(run, SearchField::F54, INDIVIDUAL);
}
void VFGREF2EN(SearchRun& run, bool INDIVIDUAL) {
    leadSearch(run, SearchField::F57EN, INDIVIDUAL);
}
void VFGZAG2EN(SearchRun& run, bool INDIVIDUAL) {
    leadSearch(run, SearchField::F54EN, INDIVIDUAL);
}
void VFGAUTOR2(SearchRun& run, bool INDIVIDUAL) {
    leadSearch(run, SearchField::F72, INDIVIDUAL);
}
void VFGZAYAV2(SearchRun& run, bool INDIVIDUAL) {
    leadSearch(run, SearchField::F71, INDIVIDUAL);
}
void VFGCOUNTRY2(SearchRun& run, bool INDIVIDUAL) {
    leadSearch(run, SearchField::F19, INDIVIDUAL);
}
void VFGKOD2(SearchRun& run, bool INDIVIDUAL) {
    leadSearch(run, SearchField::F13, INDIVIDUAL);
}
void VFGNUMBER2(SearchRun& run) {
    leadSearch(run, SearchField::F11, true);
}
void VFGMPK2(SearchRun& run, bool INDIVIDUAL) {
    leadSearch(run, SearchField::F51, INDIVIDUAL);
}

}  // namespace arv3
