// Searches that keep values of the tables between them find what a search
// that keeps nothing finds.
#include "arv3/core/search_cache.h"

#include <gtest/gtest.h>

#include "arv3/core/search.h"
#include "arv3/core/search_test_collection.h"
#include "platform/table/work_areas.h"

namespace arv3::testing {
namespace {

using Rows = std::vector<ResultRow>;
using C = SearchCriteria;

// Records are numbered 1 to 4 in this order, which the expected record numbers in the tests below
// rely on.
std::vector<TestDocument> documents() {
    return {
        {"0123", "RU", "C1", "A61K 31/00", "[7] A61K 31/00", cp("Способ лечения кашля"),
         cp("Лекарство от кашля"), "COUGH TREATMENT", "A DRUG", cp("ООО Ромашка"),
         cp("Иванов И.И.")},
        {"1234", "RU", "A1", "C07D 1/00", "[7] C07D 1/00; A61K 9/00", cp("Фильтр"),
         cp("Способ производства"), "FILTER", "", cp("ЗАО Лютик"), cp("Петров П.П.")},
        // A title that fills F54R to its last byte: no padding behind it.
        {"1235", "SU", "A", "A61K 9/00", "[7] A61K 9/00", std::string(1094, '\xC0') + cp("Фильтр"),
         cp("Средство"), "", "", cp("ООО Ромашка"), cp("Петров П.П.")},
        {"5123", "US", "B2", "B01D 53/00", "[7] B01D 53/00", cp("Способ фильтр"),
         cp("Фильтр для воды"), "FILTER", "", "ACME INC", "SMITH J."},
    };
}

// Sets the text member and, only when a flag member is given, turns that flag on; the number,
// country and IPC criteria pass null.
SearchCriteria strict(std::string C::*text, bool C::*flag, std::string value) {
    SearchCriteria c;
    c.*text = std::move(value);
    if (flag) c.*flag = true;
    return c;
}

// One criterion per searched field, plus a title joined with a country filter, so that lead tests
// and filters both run against a cache.
std::vector<SearchCriteria> criteria() {
    return {
        strict(&C::CF54, &C::L_SC_F54, cp("ФИЛЬТР")),
        strict(&C::CF54, &C::L_SC_F54, cp("способ")),
        strict(&C::CF57, &C::L_SC_F57, cp("ЛЕКАРСТВО")),
        strict(&C::CZAYAV, &C::L_SC_MPG, cp("РОМАШКА")),
        strict(&C::CF72, &C::L_SC_F72, cp("ПЕТРОВ")),
        strict(&C::CF54EN, &C::L_SC_F54EN, "FILTER"),
        strict(&C::CNUMDOC, nullptr, "123"),
        strict(&C::CCOUNTRY, nullptr, "U"),
        strict(&C::CS_MPK, nullptr, "A61K"),
        [] {
            SearchCriteria c = strict(&C::CF54, &C::L_SC_F54, cp("ФИЛЬТР"));
            c.CCOUNTRY = "RU";
            return c;
        }(),
    };
}

class SearchCacheTest : public SearchCollectionTest {
  protected:
    // The cache is the only thing changed from the collection's context; null gives the search
    // that keeps nothing, which is the baseline the cached rows are compared with.
    Rows rows(const SearchCriteria& c, SearchCache* cache) {
        SearchContext context = this->context();
        context.cache = cache;
        search(c, context);
        return shown_.Grid_1;
    }
};

TEST_F(SearchCacheTest, KeptValuesGiveTheRowsOfASearchThatKeepsNothing) {
    build(documents());
    // The budget of none, of the record slots only, and the default one.
    for (std::size_t budget : {std::size_t(0), std::size_t(64), SearchCache::kDefaultBudget}) {
        SearchCache cache(budget);
        // The uncached rows come first. The first cached run fills the cache as it reads, the
        // second answers from what was kept, and both must match. At budget 0 there is no room for
        // slots, so column() gives null and the search does without.
        for (const SearchCriteria& c : criteria()) {
            const Rows expected = rows(c, nullptr);
            EXPECT_EQ(rows(c, &cache), expected) << budget;
            EXPECT_EQ(rows(c, &cache), expected) << budget;
        }
    }
}

TEST_F(SearchCacheTest, ANeedleEndingInBlanksReachesIntoThePaddingOnly) {
    build(documents());
    // A blank after "123" finds padding only in records 1 ("0123") and 4 ("5123"); records 2 and 3
    // have a digit there. Their padding holds eight blanks but not nine.
    struct Case {
        SearchCriteria criteria;
        std::vector<std::uint32_t> records;
    } cases[] = {
        // Record 3 ends its field with the word: its blank finds no padding.
        {strict(&C::CF54, &C::L_SC_F54, cp("ФИЛЬТР ")), {2, 4}},
        {strict(&C::CF54, &C::L_SC_F54, cp("ФИЛЬТР")), {2, 3, 4}},
        {strict(&C::CF54, &C::L_SC_F54, cp("СПОСОБ ")), {1, 4}},
        {strict(&C::CNUMDOC, nullptr, "123 "), {1, 4}},
        {strict(&C::CNUMDOC, nullptr, "123" + std::string(9, ' ')), {}},
        {strict(&C::CNUMDOC, nullptr, "123" + std::string(8, ' ')), {1, 4}},
    };
    SearchCache cache;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            std::vector<std::uint32_t> found;
            for (const ResultRow& row : rows(c.criteria, &cache)) found.push_back(row.record);
            EXPECT_EQ(found, c.records)
                << round << " [" << c.criteria.CF54 << c.criteria.CNUMDOC << "]";
        }
    }
}

TEST_F(SearchCacheTest, ASearchAfterTheTablesWereReopenedReadsThemAfresh) {
    build(documents());
    SearchCache cache;
    const SearchCriteria title = strict(&C::CF54, &C::L_SC_F54, cp("ФИЛЬТР"));
    ASSERT_EQ(rows(title, &cache).size(), 3u);

    // The same record count, other numbers; record 4 still a candidate of
    // the title index but without the word.
    std::vector<TestDocument> other = documents();
    // Every number changes, so a row built from stale kept entry fields would show the old number.
    for (TestDocument& d : other) d.F11 = "9" + d.F11;
    other[3].F54 = cp("Тр филь льт");
    build(other);
    // attach() sees other opens and empties the cache; otherwise record 4's kept title would still
    // hold the word and give a third row.
    const Rows found = rows(title, &cache);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].number, "RU 91234       ");
    EXPECT_EQ(found[1].number, "SU 91235       ");
    EXPECT_EQ(rows(title, nullptr), found);
}

TEST_F(SearchCacheTest, ADeletedRecordKeepsItsValuesAndIsStillFound) {
    build(documents());
    SearchCache cache;
    const SearchCriteria title = strict(&C::CF54, &C::L_SC_F54, cp("ФИЛЬТР"));
    const Rows before = rows(title, &cache);
    ASSERT_EQ(before.size(), 3u);
    // As the delete mode marks a document: both records, nothing else.
    for (int area : {kDocumentArea, kUpperCaseArea}) {
        // Marking a deletion writes no field, so the kept values stay true.
        table::Table& t = *table::WorkAreas::instance().at(area);
        t.goTo(2);
        ASSERT_TRUE(t.setDeleted(true).isOk());
    }
    EXPECT_EQ(rows(title, &cache), before);
    EXPECT_EQ(rows(title, nullptr), before);
}

TEST_F(SearchCacheTest, TitlesAreKeptAndAbstractsReadAfresh) {
    build(documents());
    // Record 1 has the abstract's word and the title's.
    const auto keptOfRecord1 = [](SearchCache& cache) {
        int kept = 0;
        std::string_view text;
        for (bool upperCase : {false, true})
            for (int field = 0; field < 256; ++field)
                if (cache.column(testColumn(upperCase, field))->find(1, text)) ++kept;
        return kept;
    };
    SearchCache abstracts;
    // The abstract is wider than kWidestKeptField, so it is read afresh and leaves nothing kept.
    ASSERT_EQ(rows(strict(&C::CF57, &C::L_SC_F57, cp("ЛЕКАРСТВО")), &abstracts).size(), 1u);
    EXPECT_EQ(keptOfRecord1(abstracts), 0);
    SearchCache titles;
    // The title's test text is kept, in exactly one of the two tables' columns.
    ASSERT_FALSE(rows(strict(&C::CF54, &C::L_SC_F54, cp("СПОСОБ")), &titles).empty());
    EXPECT_EQ(keptOfRecord1(titles), 1);
}

}  // namespace
}  // namespace arv3::testing
