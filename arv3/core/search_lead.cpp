#include "arv3/core/search_lead.h"

#include <algorithm>
#include <bit>
#include <string>
#include <string_view>
#include <vector>

#include "arv3/core/search_cache.h"
#include "arv3/core/search_candidates.h"
#include "arv3/core/substring.h"
#include "arv3/core/trim.h"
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
constexpr int kAhead = 8;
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
    std::size_t n = 0;
    for (std::uint64_t w : bits) n += std::size_t(std::popcount(w));
    return n;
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
            if (table::Status s = table->readRaw(field, value); !s) return s;
            value.resize(trimRight(value).size());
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
        width = std::size_t(documents.structure()[std::size_t(i)].width);
        if (f == name) return true;
        at += width;
    }
    return false;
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
        test.fromEntry = !rule.testOnUpperCase &&
                         entryPlace(run.documents, testName, test.entryAt, test.width);
        // The trimmed upper-case test texts are kept for later searches.
        if (!test.fromEntry && test.width <= SearchCache::kWidestKeptField)
            test.kept = run.cache.column(testColumn(rule.testOnUpperCase, test.field), test.width,
                                         test.width >= kMarkedFrom);
        const std::string_view body = trimRight(test.needle);
        test.marked = test.kept != nullptr && test.kept->marked() && body.size() >= 3;
        if (test.marked) test.mark = RunMark::of(body);
    }

    const std::string path = run.BASEDIR + std::string(leadIndexFile(f, run.criteria));
    const int handle = openSearchIndex(path);
    if (handle < 0) return;  // no candidates, no message
    std::vector<std::uint64_t>& bits = run.cache.bits(0);
    const bool set = hsx::HS_SET(handle, text) >= 0;
    // A read error ends the candidates where it came, as the walk would.
    const int found = set ? hsx::candidateBits(handle, bits) : 0;
    hsx::HS_CLOSE(handle);
    if (!set || found == 0 || found == hsx::HS_ERR_MEMORY) return;

    // An index left over from before a pack may name records that are gone;
    // they are no documents.
    const std::uint32_t records = run.documents.recordCount();
    const std::size_t words = (std::size_t(records) + 63) / 64;
    if (bits.size() >= words) {
        bits.resize(words);
        if (records % 64 && !bits.empty())
            bits.back() &= ~std::uint64_t(0) >> (64 - records % 64);
    }
    // The walk over every candidate would leave the tables on the last one
    // (or where the cap stops it).
    std::uint32_t last = 0;
    for (std::size_t w = bits.size(); w-- > 0;)
        if (bits[w]) {
            last = std::uint32_t(w * 64 + 64 - unsigned(std::countl_zero(bits[w])));
            break;
        }
    if (last == 0) return;
    for (SearchField g : run.narrowing) narrowByFilter(run.BASEDIR, g, run.criteria, records, bits);
    // Kept texts whose marks rule the needle out fail without being read.
    if (test.marked) test.kept->narrowByMarks(test.mark, bits);

    run.AVREM_1.reserve(run.capReached(INDIVIDUAL, kReserved) ? std::size_t(run.cap) : kReserved);
    const std::size_t most = run.capReached(INDIVIDUAL, records) ? std::size_t(run.cap) : records;
    const auto accept = [&](std::uint32_t n) {
        run.documents.goTo(n);
        roomForOneMore(run.AVREM_1, most);
        if (table::Status s = ALLADDVREM(run.reader, run.AVREM_1); !s) {
            run.error = s;
            return false;
        }
        if (!run.capReached(INDIVIDUAL, run.AVREM_1.size())) return true;
        last = n;
        return false;
    };
    const auto testOne = [&](std::uint32_t n, bool& passes) {
        run.documents.goTo(n);
        if (test.positioned != nullptr) test.positioned->goTo(n);
        passes = true;
        if (!tested) return true;
        if (table::Status s = test.test(run.reader, n, passes); !s) {
            run.error = s;
            return false;
        }
        return true;
    };

    // With most candidates' texts kept, one pass over the kept texts tests
    // them all for less than looking at each; the others are read as they come.
    const double candidates = double(population(bits));
    const bool scan = tested && test.kept != nullptr && !run.capReached(INDIVIDUAL, 1) &&
                      !test.needle.empty() && test.needle.back() != ' ' &&
                      test.needle.find('\0') == std::string::npos &&
                      double(test.kept->textBytes()) * kScanByteNs <
                          candidates * double(test.kept->kept()) / records * kKeptTestNs;
    if (scan) {
        std::vector<std::uint64_t>& passed = run.cache.bits(1);
        passed.assign(bits.size(), 0);
        test.kept->scan(test.needle, [&](std::uint32_t n) {
            if (n <= records && has(bits, n)) setBit(passed, n);
        });
        std::string_view seen;
        for (RecordCursor each(bits); const std::uint32_t n = each.next();) {
            if (test.kept->find(n, seen)) continue;
            bool passes = false;
            if (!testOne(n, passes)) break;
            if (passes) setBit(passed, n);
        }
        for (RecordCursor each(passed); const std::uint32_t n = each.next();)
            if (!run.error.isOk() || !accept(n)) break;
    } else {
        RecordCursor ahead(bits);
        const auto fetchAhead = [&] {
            if (test.kept != nullptr) test.kept->prefetch(ahead.next());
        };
        for (int k = 0; k < kAhead; ++k) fetchAhead();
        for (RecordCursor each(bits); const std::uint32_t n = each.next();) {
            fetchAhead();
            bool passes = false;
            if (!testOne(n, passes) || (passes && !accept(n))) break;
        }
    }
    run.documents.goTo(last);
    if (test.positioned != nullptr) test.positioned->goTo(last);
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
