#include "arv3/core/search_lead.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "arv3/core/search_cache.h"
#include "arv3/core/trim.h"
#include "hsx/hsx.h"
#include "platform/text/codepage.h"

namespace arv3 {

namespace {

constexpr int kIndexBufferKb = 10;
constexpr std::size_t kReserved = 256;  // result entries made room for at once
constexpr int kReadOnlyExclusive = 3;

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
    return ::memmem(text.data(), text.size(), needle.data(), needle.size()) != nullptr;
}

}  // namespace

void leadSearch(SearchRun& run, SearchField f, bool INDIVIDUAL) {
    const FieldRule& rule = ruleOf(f);
    offerSearchText(run, f);

    const bool allIpc = f == SearchField::F51 && !run.criteria.SHOW0MPK;
    const std::string_view testName = allIpc ? rule.allIpcTestField : rule.testField;
    const bool tested = rule.strict == nullptr || run.criteria.*rule.strict;
    const std::string& text = run.criteria.*rule.text;
    const std::string needle = text::upper1251(f == SearchField::F51 ? trimBlanks(text) : text);

    table::Table* positioned = rule.testOnUpperCase ? run.upperCase : nullptr;
    const table::Table* testTable = rule.testOnUpperCase ? run.upperCase : &run.documents;
    int testField = -1;
    if (tested) {
        if (testTable == nullptr) {
            run.error = table::Status::error(table::StatusCode::NotFound,
                                             "the upper-case table is not open");
            return;
        }
        testField = testTable->fieldIndex(testName);
        if (testField < 0) {
            run.error =
                table::Status::error(table::StatusCode::InvalidArgument,
                                     testTable->path() + ": no field " + std::string(testName));
            return;
        }
    }

    const std::string path = run.BASEDIR + std::string(leadIndexFile(f, run.criteria));
    const int handle = hsx::HS_OPEN(path, kIndexBufferKb, kReadOnlyExclusive);
    if (handle < 0) return;  // no candidates, no message
    if (hsx::HS_SET(handle, text) < 0) {
        hsx::HS_CLOSE(handle);
        return;
    }

    // The trimmed upper-case test texts are kept for later searches.
    const std::size_t width =
        tested ? std::size_t(testTable->structure()[std::size_t(testField)].width) : 0;
    KeptColumn* kept = tested && width <= SearchCache::kWidestKeptField
                           ? run.cache.column(testColumn(rule.testOnUpperCase, testField))
                           : nullptr;
    const std::uint32_t records = run.documents.recordCount();
    run.AVREM_1.reserve(run.capReached(INDIVIDUAL, kReserved) ? std::size_t(run.cap) : kReserved);
    const std::size_t most = run.capReached(INDIVIDUAL, records) ? std::size_t(run.cap) : records;
    std::string value, scratch;
    for (;;) {
        const int candidate = hsx::HS_NEXT(handle);
        if (candidate <= 0) break;
        const auto n = static_cast<std::uint32_t>(candidate);
        // An index left over from before a pack may name records that are
        // gone; they are no documents.
        if (n > records) continue;
        run.documents.goTo(n);
        if (positioned != nullptr) positioned->goTo(n);
        bool accepted = true;
        if (tested) {
            std::string_view text;
            if (kept == nullptr || !kept->find(n, text)) {
                if (table::Status s = testTable->readRaw(testField, value); !s) {
                    run.error = s;
                    break;
                }
                value.resize(trimRight(value).size());
                upperInPlace(value);
                if (kept != nullptr && !testTable->eof()) kept->keep(n, value);
                text = value;
            }
            accepted = occursIn(needle, text, width - std::min(width, text.size()), scratch);
        }
        if (accepted) {
            roomForOneMore(run.AVREM_1, most);
            if (table::Status s = ALLADDVREM(run.reader, run.AVREM_1); !s) {
                run.error = s;
                break;
            }
        }
        if (run.capReached(INDIVIDUAL, run.AVREM_1.size())) break;
    }
    hsx::HS_CLOSE(handle);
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
