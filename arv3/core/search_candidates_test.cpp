// The candidates a search narrows by the filters' indexes, and the values it
// keeps to test them, leave every result as the search that reads every
// candidate finds it.
#include "arv3/core/search_candidates.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "arv3/core/search_cache.h"
#include "arv3/core/search_test_collection.h"
#include "platform/table/create.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3::testing {
namespace {

using Records = std::vector<std::uint32_t>;
using C = SearchCriteria;

// All three titles hold the word searched below, so each case differs only in what its filters
// drop.
std::vector<TestDocument> narrowedDocuments() {
    return {
        {"0123", "SU", "C1", "A61K 31/00", "[7] A61K 31/00", cp("Способ лечения"), cp("Текст"),
         cp("кошка"), "", cp("ООО Ромашка"), cp("Иванов И.И.")},
        {"1234", "RU", "A1", "A61K 9/00", "[7] A61K 9/00", cp("Способ сушки"), cp("Текст"),
         "filter", "", cp("Г„lpha GmbH"), cp("Петров П.П.")},
        {"1235", "RU", "A", "C07D 1/00", "[7] C07D 1/00", cp("Способ лечения кашля"), cp("Текст"),
         "CAT", "", cp("ЗАО Лютик"), cp("Петров П.П.")},
    };
}

class NarrowedSearch : public SearchCollectionTest {
  protected:
    // Each run is on a read-only medium, with the cap passed as NSTRMAS; a null cache keeps
    // nothing.
    Records records(const SearchCriteria& c, int cap, SearchCache* cache = nullptr) {
        SearchContext context = this->context();
        context.readOnlyMedium = true;
        context.NSTRMAS = cap;
        context.cache = cache;
        search(c, context);
        return shownRecords();
    }
};

SearchCriteria titleHolding(const char* utf8) {
    SearchCriteria c;
    c.CF54 = cp(utf8);
    c.L_SC_F54 = true;
    return c;
}

TEST_F(NarrowedSearch, KeepsWhatTheFiltersInTurnKeep) {
    build(narrowedDocuments());
    // The name repair writes the applicant of base.db1 only: the applicant
    // index still holds the garbled name, the filter compares the repaired one.
    table::Table& main = *table::WorkAreas::instance().at(kDocumentArea);
    main.goTo(2);
    ASSERT_TRUE(main.setString("F71", text::cp1251ToUtf8("&#196;lpha GmbH")).isOk());
    const struct {
        const char* what;
        SearchCriteria criteria;
        int cap;
        Records found;
    } cases[] = {
        {"country",
         [] {
             // Record 1 is SU and records 2 and 3 are RU, so the country index clears record 1.
             auto c = titleHolding("СПОСОБ");
             c.CCOUNTRY = "RU";
             return c;
         }(),
         0,
         {2, 3}},
        // The capped IPC filter keeps record 1 alone, which the country drops.
        {"capped filter first",
         [] {
             // Narrowing stops at the capped IPC phase. Had the country index cleared record 1
             // first, record 2 would have filled the cap of 1 and been found.
             auto c = titleHolding("СПОСОБ");
             c.CS_MPK = "A61K";
             c.CCOUNTRY = "RU";
             return c;
         }(),
         1,
         {}},
        {"English title in small Cyrillic letters",
         [] {
             // filterPairs gives both cases of each letter, so record 1's small-letter English
             // title stays a candidate.
             auto c = titleHolding("СПОСОБ");
             c.CF54EN = cp("кош");
             return c;
         }(),
         0,
         {1}},
        {"English title in small Latin letters",
         [] {
             // Record 2's title is stored as "filter", and "FILT" reaches it only because each
             // capital also stands for its small letter.
             auto c = titleHolding("СПОСОБ");
             c.CF54EN = "FILT";
             return c;
         }(),
         0,
         {2}},
        {"repaired applicant",
         [] {
             // The applicant filter's index does not narrow, so record 2 survives until the filter
             // compares the repaired name.
             auto c = titleHolding("СПОСОБ");
             c.CZAYAV = "&#196;LPHA";
             return c;
         }(),
         0,
         {2}},
        {"number and kind",
         [] {
             // All three numbers hold "123"; the kind A drops record 1 (C1) and keeps A1 and A.
             auto c = titleHolding("СПОСОБ");
             c.CNUMDOC = "123";
             c.CF13 = "A";
             return c;
         }(),
         0,
         {2, 3}},
        // Every record a candidate: once their titles are kept, one pass over
        // them tests all.
        {"one letter", titleHolding("Ш"), 0, {2, 3}},
        {"applicant ending in a blank",
         [] {
             // Record 3's applicant ends with the word, so the blank is matched in the field's
             // padding.
             auto c = titleHolding("СПОСОБ");
             c.CZAYAV = cp("ЛЮТИК ");
             return c;
         }(),
         0,
         {3}},
    };
    SearchCache cache;
    // Each case runs without a cache, then twice with one cache shared by all cases, so later
    // cases also read values kept by earlier ones.
    for (const auto& c : cases) {
        EXPECT_EQ(records(c.criteria, c.cap), c.found) << c.what;
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(records(c.criteria, c.cap, &cache), c.found) << c.what << " kept " << round;
    }
}

TEST(NarrowingFilters, StopAtTheFirstPhaseTheCapLimits) {
    SearchCriteria c = titleHolding("СПОСОБ");
    c.CS_MPK = "A61K";
    c.CCOUNTRY = "RU";
    c.CNUMDOC = "1";
    using enum SearchField;
    // Without a cap, every filled narrowing filter is used, in phase order.
    EXPECT_EQ(narrowingFilters(planSearch(c), c, 0), (std::vector{F11, F51, F19}));
    // At cap 5 the capped IPC phase is the last that narrows, and the country after it is left
    // out.
    EXPECT_EQ(narrowingFilters(planSearch(c), c, 5), (std::vector{F11, F51}));
    c.CS_MPK.clear();  // an empty filter keeps every document
    // The empty IPC filter neither narrows nor stops the walk, so the country filter narrows.
    EXPECT_EQ(narrowingFilters(planSearch(c), c, 5), (std::vector{F11, F19}));
    SearchCriteria number;
    number.CNUMDOC = "1";
    number.CS_MPK = "A";
    EXPECT_TRUE(narrowingFilters(planSearch(number), number, 5).empty());  // a capped lead
    EXPECT_EQ(narrowingFilters(planSearch(number), number, 0), (std::vector{F51}));
}

// A text holds the runs of every text it holds; the kept texts read in one
// pass give the records whose text holds the needle, never a match across two.
TEST(KeptTexts, MarksAndOnePassAgreeWithTheTexts) {
    // A fixed seed gives the same 300 texts on every run, each at most 39 bytes.
    std::mt19937 rng(5);
    const std::string letters = "AB C\xC0";
    std::vector<std::string> texts(300);
    for (auto& t : texts)
        for (std::size_t k = 0, n = rng() % 40; k < n; ++k) t += letters[rng() % letters.size()];
    // Records 8 and 9 are kept one after the other, so a needle spanning the end of one and the
    // start of the next must not report them.
    texts[7] = "XAB";
    texts[8] = "CDX";

    const std::string db = (std::filesystem::temp_directory_path() /
                            ("kept_texts_" + std::to_string(::getpid()) + ".dbf"))
                               .string();
    const table::Structure fields = {{"T", table::FieldType::Character, 1}};
    // The 300 appended records only give attach() its record count; the texts are kept directly.
    ASSERT_TRUE(table::createTable(db, fields).isOk());
    auto opened = table::Table::open(db);
    ASSERT_TRUE(opened);
    table::Table& t = **opened;
    for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_TRUE(t.append().isOk());
    SearchCache cache;
    cache.attach(t, nullptr);
    // Key 1 is any free key; width 64 holds every text, and the column carries run marks.
    KeptColumn* kept = cache.column(1, 64, true);
    ASSERT_NE(kept, nullptr);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (i % 5 != 4) kept->keep(std::uint32_t(i + 1), texts[i]);

    for (const std::string needle : {"AB", "B C", "\xC0\xC0", "A", "ABX", "ABXC", "BC", "XCD"}) {
        const RunMark mark = RunMark::of(needle);
        Records expected, scanned;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const bool holds = texts[i].find(needle) != std::string::npos;
            if (holds) {
                // A text holding the needle holds every run of it, so its mark must cover the
                // needle's mark.
                EXPECT_TRUE(RunMark::of(texts[i]).covers(mark)) << texts[i] << " " << needle;
            }
            if (holds && i % 5 != 4) expected.push_back(std::uint32_t(i + 1));
        }
        // scan reports records in no particular order, hence the sort before comparing.
        kept->scan(needle, [&](std::uint32_t n) { scanned.push_back(n); });
        std::sort(scanned.begin(), scanned.end());
        EXPECT_EQ(scanned, expected) << needle;
    }
    EXPECT_FALSE(RunMark::of("ABC").covers(RunMark::of("XYZ")));
    // The table is closed before its file is removed.
    opened->reset();
    std::filesystem::remove(db);
}

}  // namespace
}  // namespace arv3::testing
