/*
 * Tests the search end to end on an eight-document test collection. It checks the phase plan,
 * which documents are accepted and shown and in what order, where the cap comes from, which
 * history lists and combo boxes the texts reach, and the stop boxes for a damaged index or missing
 * tables. Cases are table-driven: each names its criteria, its cap and the records it expects.
 * Worked results follow from the field values of standardDocuments.
 */
#include "arv3/core/search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "arv3/core/search_test_collection.h"
#include "collection/files.h"
#include "hsx/hsx.h"

namespace arv3::testing {
namespace {

using Records = std::vector<std::uint32_t>;
using enum SearchField;

// Record n is element n - 1. Record 2's title holds the letter pairs of
// "СПОСОБ ЛЕЧЕНИЯ" in another order, so the title index offers it for that
// text although the text is not in it.
std::vector<TestDocument> standardDocuments() {
    // Titles 1, 3 and 5 hold the test text in order, and 2, 3 and 5 share Petrov as author. Record
    // 6 carries the extra flag and is the record DeletedDocumentIsFound expects. Records 7 and 8
    // are both KZ A4.
    return {
        {"0123", "RU", "C1", "A61K 31/00", "[7] A61K 31/00; C07D 1/00", cp("Способ лечения кашля"),
         cp("Лекарство от кашля и простуды"), "COUGH TREATMENT", "A DRUG FOR COUGH",
         cp("ООО Ромашка"), cp("Иванов И.И.")},
        {"1234", "RU", "A1", "C07D 1/00", "[7] C07D 1/00; A61K 9/00", cp("Лечения способ кашля"),
         cp("Способ производства лекарства"), "TREATMENT COUGH", "", cp("ЗАО Лютик"),
         cp("Петров П.П.")},
        {"1235", "SU", "A", "A61K 9/00", "[7] A61K 9/00", cp("Способ лечения"),
         cp("Средство от простуды"), "", "COLD REMEDY", cp("ООО Ромашка"), cp("Петров П.П.")},
        {"5123", "US", "B2", "B01D 53/00", "[7] B01D 53/00; A61K 31/00", cp("Фильтр"),
         cp("Фильтр для воды"), "FILTER", "", "ACME INC", "SMITH J."},
        {"12345", "RU", "C2", "A61K 31/00", "[7] A61K 31/00", cp("Способ лечения простуды"),
         cp("Лекарство"), "", "", cp("ЗАО Лютик"), cp("Иванов И.И.")},
        {"0777", "UA", "U1", "H01L 21/00", "[7] H01L 21/00", cp("Транзистор"),
         cp("Полупроводниковый прибор"), "", "", "", "", true},
        {"1236", "KZ", "A4", "A61K 31/00", "[7] A61K 31/00", cp("Мазь"), cp("Новое лекарство"), "",
         "", "", ""},
        {"1237", "KZ", "A4", "A61P 11/00", "[7] A61P 11/00", cp("Сироп"), cp("Лекарство для детей"),
         "", "", "", ""},
    };
}

// ------------------------------------------------------------ phase plan

struct PlanCase {
    const char* name;
    SearchCriteria criteria;
    std::vector<SearchPhase> phases;
};

// Sets each named string member through its pointer to member; every other criterion keeps its
// default.
SearchCriteria with(
    std::initializer_list<std::pair<std::string SearchCriteria::*, const char*>> f) {
    SearchCriteria c;
    for (auto [member, text] : f) c.*member = text;
    return c;
}

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

// The lead is the first phase. When other fields are filled, F11 and F51 follow the lead, then the
// fields after the lead in plan order: after F57 come F54, F57EN, F54EN, F72, F71, F19 and F13.
TEST_P(PlanTest, LeadIsTheFirstFilledFieldAndFiltersFollowInTheirOrder) {
    EXPECT_EQ(planSearch(GetParam().criteria), GetParam().phases);
}

using C = SearchCriteria;
// AbstractAndNumber shows that a filled text field leads before the number, and
// EnglishTitleAndAuthor shows that F54EN leads before F72. A number lead with an IPC gets only F51
// after it, and a single filled field makes a plan of one phase.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanTest,
    ::testing::Values(
        PlanCase{"NothingFilled", {}, {}},
        PlanCase{"NumberAlone", with({{&C::CNUMDOC, "1"}}), {{F11, true, true}}},
        PlanCase{"TitleAlone", with({{&C::CF54, "A"}}), {{F54, true, true}}},
        PlanCase{"IpcAlone", with({{&C::CS_MPK, "A"}}), {{F51, true, true}}},
        PlanCase{"AbstractAndNumber",
                 with({{&C::CNUMDOC, "1"}, {&C::CF57, "A"}}),
                 {{F57, true, false},
                  {F11, false, false},
                  {F51, false, true},
                  {F54, false, true},
                  {F57EN, false, true},
                  {F54EN, false, true},
                  {F72, false, true},
                  {F71, false, true},
                  {F19, false, true},
                  {F13, false, true}}},
        PlanCase{"EnglishTitleAndAuthor",
                 with({{&C::CF72, "A"}, {&C::CF54EN, "B"}}),
                 {{F54EN, true, false},
                  {F11, false, false},
                  {F51, false, true},
                  {F72, false, true},
                  {F71, false, true},
                  {F19, false, true},
                  {F13, false, true}}},
        PlanCase{"CountryAndKind",
                 with({{&C::CCOUNTRY, "RU"}, {&C::CF13, "A"}}),
                 {{F19, true, false}, {F11, false, false}, {F51, false, true}, {F13, false, true}}},
        PlanCase{"NumberAndIpc",
                 with({{&C::CNUMDOC, "1"}, {&C::CS_MPK, "A"}}),
                 {{F11, true, true}, {F51, false, false}}}),
    [](const auto& info) { return info.param.name; });

// ------------------------------------------------------------ results

struct ResultCase {
    const char* name;
    SearchCriteria criteria;
    int cap;
    Records records;
};

void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << c.name;
}

class SearchResultTest : public SearchCollectionTest,
                         public ::testing::WithParamInterface<ResultCase> {};

// readOnlyMedium makes NSTRMAS the cap, as CapSourceTest shows, so each case's cap applies.
TEST_P(SearchResultTest, ShowsTheAcceptedDocumentsInCandidateOrder) {
    build(standardDocuments());
    SearchContext c = context();
    c.readOnlyMedium = true;
    c.NSTRMAS = GetParam().cap;
    SearchOutcome out = search(GetParam().criteria, c);
    EXPECT_TRUE(out.ran);
    EXPECT_TRUE(out.boxes.empty());
    // StrictTitleCapped shows that the cap counts accepted entries: with cap 2 and record 2
    // rejected, records 1 and 3 are shown, not 1 and 2.
    EXPECT_EQ(shownRecords(), GetParam().records);
    EXPECT_EQ(shown_.NLENMAS, static_cast<int>(GetParam().records.size()));
    EXPECT_EQ(out.LABEL_ALLDOC, GetParam().records.empty()
                                    ? nothingFoundLabel()
                                    : shownLabel(static_cast<int>(GetParam().records.size())));
}

// The flag makes the title lead apply the substring test; without it every candidate the index
// offers is accepted.
SearchCriteria strictTitle(const char* utf8) {
    SearchCriteria c;
    c.CF54 = cp(utf8);
    c.L_SC_F54 = true;
    return c;
}

// Applies each modifier in order to a copy of `c`, so a later modifier overrides an earlier one.
template <class... F>
SearchCriteria plus(SearchCriteria c, F... f) {
    (f(c), ...);
    return c;
}

auto set(std::string C::*member, const char* utf8) {
    return [member, utf8](C& c) { c.*member = cp(utf8); };
}
auto flag(bool C::*member, bool on = true) {
    return [member, on](C& c) { c.*member = on; };
}

// AbstractAndNumberIgnoreTheCap: the abstract lead accepts 1, 2, 5, 7 and 8, and the number prefix
// "123" drops 0123. That leaves 2, 5, 7 and 8, four entries although the cap is 3.
// UncappedLeadThenCappedFilter: the title lead keeps 1, 2, 3 and 5 uncapped, and the author
// filter, capped at 1, stops after record 2. A capped lead would have kept only record 1, and
// Petrov would be found in none.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchResultTest,
    ::testing::Values(
        ResultCase{"StrictTitle", strictTitle("СПОСОБ ЛЕЧЕНИЯ"), 0, {1, 3, 5}},
        ResultCase{"LooseTitleListsEveryCandidate",
                   plus(strictTitle("СПОСОБ ЛЕЧЕНИЯ"), flag(&C::L_SC_F54, false)),
                   0,
                   {1, 2, 3, 5}},
        ResultCase{"StrictTitleCapped", strictTitle("СПОСОБ ЛЕЧЕНИЯ"), 2, {1, 3}},
        ResultCase{
            "NumberLeadIsASubstring", with({{&C::CNUMDOC, "123"}}), 0, {1, 2, 3, 4, 5, 7, 8}},
        ResultCase{"NumberAloneCap3", with({{&C::CNUMDOC, "123"}}), 3, {1, 2, 3}},
        ResultCase{
            "NumberAndIpcCap3", with({{&C::CNUMDOC, "123"}, {&C::CS_MPK, "A61K"}}), 3, {1, 3}},
        ResultCase{"AbstractAndNumberIgnoreTheCap",
                   plus(SearchCriteria{}, set(&C::CF57, "ЛЕКАРСТВ"), flag(&C::L_SC_F57),
                        set(&C::CNUMDOC, "123")),
                   3,
                   {2, 5, 7, 8}},
        ResultCase{"CapZeroIsNoLimit", with({{&C::CNUMDOC, "123"}}), 0, {1, 2, 3, 4, 5, 7, 8}},
        ResultCase{
            "CapBelowZeroIsNoLimit", with({{&C::CNUMDOC, "123"}}), -1, {1, 2, 3, 4, 5, 7, 8}},
        ResultCase{"NumberFilterIsAPrefix",
                   plus(strictTitle("СПОСОБ ЛЕЧЕНИЯ"), set(&C::CNUMDOC, "123")),
                   0,
                   {3, 5}},
        ResultCase{"CountryLeadIsASubstring", with({{&C::CCOUNTRY, "U"}}), 0, {1, 2, 3, 4, 5, 6}},
        ResultCase{"CountryFilterIsAPrefix",
                   plus(strictTitle("СПОСОБ ЛЕЧЕНИЯ"), set(&C::CCOUNTRY, "U")),
                   0,
                   {}},
        ResultCase{"CountryFilterKeeps",
                   plus(strictTitle("СПОСОБ ЛЕЧЕНИЯ"), set(&C::CCOUNTRY, "RU")),
                   0,
                   {1, 5}},
        ResultCase{
            "LooseSingleLetterListsAll", with({{&C::CF54, "X"}}), 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        ResultCase{"LooseSingleLetterCapped", with({{&C::CF54, "X"}}), 2, {1, 2}},
        ResultCase{"StrictSingleLetterTests", strictTitle("Ф"), 0, {4}},
        ResultCase{"SingleDigitNumberTests", with({{&C::CNUMDOC, "5"}}), 0, {3, 4, 5}},
        ResultCase{"FirstIpcMode", with({{&C::CS_MPK, "A61K 31"}}), 0, {1, 5, 7}},
        ResultCase{"AllIpcMode",
                   plus(with({{&C::CS_MPK, "A61K 31"}}), flag(&C::SHOW0MPK, false)),
                   0,
                   {1, 4, 5, 7}},
        ResultCase{"IpcFilterComparesTheFirstIpcInAllIpcMode",
                   plus(strictTitle("ФИЛЬТР"), set(&C::CS_MPK, "A61K"), flag(&C::SHOW0MPK, false)),
                   0,
                   {}},
        ResultCase{"UncappedLeadThenCappedFilter",
                   plus(strictTitle("СПОСОБ"), set(&C::CF72, "ПЕТРОВ")),
                   1,
                   {2}},
        ResultCase{"FiltersRunInTurn",
                   plus(strictTitle("СПОСОБ"), set(&C::CZAYAV, "ЛЮТИК"), set(&C::CF72, "ИВАНОВ")),
                   0,
                   {5}},
        ResultCase{"DeletedDocumentIsFound", with({{&C::CNUMDOC, "0777"}}), 0, {6}},
        ResultCase{"StrictEnglishTitle",
                   plus(with({{&C::CF54EN, "COUGH TREATMENT"}}), flag(&C::L_SC_F54EN)),
                   0,
                   {1}},
        ResultCase{"LooseEnglishTitle", with({{&C::CF54EN, "COUGH TREATMENT"}}), 0, {1, 2}},
        ResultCase{"StrictEnglishAbstract",
                   plus(with({{&C::CF57EN, "COUGH"}}), flag(&C::L_SC_F57EN)),
                   0,
                   {1}},
        ResultCase{"StrictApplicant",
                   plus(SearchCriteria{}, set(&C::CZAYAV, "РОМАШКА"), flag(&C::L_SC_MPG)),
                   0,
                   {1, 3}},
        ResultCase{"StrictAuthor",
                   plus(SearchCriteria{}, set(&C::CF72, "SMITH"), flag(&C::L_SC_F72)),
                   0,
                   {4}},
        ResultCase{"KindLeadIsASubstring", with({{&C::CF13, "2"}}), 0, {4, 5}},
        ResultCase{
            "KindFilterIsAPrefix", plus(strictTitle("СПОСОБ"), set(&C::CF13, "C")), 0, {1, 5}},
        ResultCase{"TextFilterUpperCasesTheText",
                   plus(strictTitle("СПОСОБ"), set(&C::CF57EN, "cold")),
                   0,
                   {3}},
        ResultCase{"TitleFilterOnTheConvertedTitle",
                   plus(SearchCriteria{}, set(&C::CF57, "ЛЕКАРСТВ"), flag(&C::L_SC_F57),
                        set(&C::CF54, "способ")),
                   0,
                   {1, 2, 5}},
        ResultCase{
            "EnglishTitleFilter", plus(strictTitle("СПОСОБ"), set(&C::CF54EN, "COUGH")), 0, {1, 2}},
        ResultCase{"NothingFound", strictTitle("НЕТ ТАКОГО"), 0, {}}),
    [](const auto& info) { return info.param.name; });

// ------------------------------------------------------------ shown result

TEST_F(SearchCollectionTest, RowsCarryTheFourCellsAndExportRowsTheFirstThree) {
    // A number search for 0123 shows record 1 alone; the middle cell is F19, a blank and F11
    // padded to its width.
    build(standardDocuments());
    SearchCriteria c;
    c.CNUMDOC = "0123";
    search(c);
    ASSERT_EQ(shown_.Grid_1.size(), 1u);
    // The four cells are the first IPC, the country and number, the kind and the record number;
    // the export row drops the record number.
    EXPECT_EQ(shown_.Grid_1[0], (ResultRow{"A61K 31/00", "RU 0123        ", "C1", 1}));
    ASSERT_EQ(shown_.ATEXT.size(), 1u);
    EXPECT_EQ(shown_.ATEXT[0], (ExportRow{"A61K 31/00", "RU 0123        ", "C1"}));
    EXPECT_EQ(shownLabel(1), cp("Показано документов: 1"));
}

TEST_F(SearchCollectionTest, NothingFoundEmptiesTheGridAndKeepsTheExportRows) {
    build(standardDocuments());
    SearchCriteria c;
    c.CNUMDOC = "0123";
    search(c);
    // The second search finds nothing: the grid and NLENMAS are emptied, but ATEXT still holds the
    // first search's row.
    c.CNUMDOC = "9999";
    SearchOutcome out = search(c);
    EXPECT_TRUE(shown_.Grid_1.empty());
    EXPECT_EQ(shown_.NLENMAS, 0);
    EXPECT_EQ(shown_.ATEXT.size(), 1u);
    EXPECT_EQ(out.LABEL_ALLDOC, cp("Ничего не найдено."));
}

TEST_F(SearchCollectionTest, NoFilledFieldFindsNothing) {
    build(standardDocuments());
    // An empty plan still counts as a run and gives the nothing-found label.
    SearchOutcome out = search({});
    EXPECT_TRUE(out.ran);
    EXPECT_TRUE(shown_.Grid_1.empty());
    EXPECT_EQ(out.LABEL_ALLDOC, nothingFoundLabel());
}

TEST_F(SearchCollectionTest, SearchWhileTheChooserIsOpenChangesNothing) {
    build(standardDocuments());
    shown_.Grid_1 = {ResultRow{"X", "Y", "Z", 9}};
    shown_.NLENMAS = 1;
    SearchContext c = context();
    // With LBLOCK set the search does not run: no label is shown, the old grid and NLENMAS stay,
    // and the title text never reaches AS_F54.
    c.LBLOCK = true;
    bool labelShown = false;
    c.showLabel = [&](const std::string&) { labelShown = true; };
    SearchOutcome out = search(with({{&C::CF54, "ABC"}}), c);
    EXPECT_FALSE(out.ran);
    EXPECT_FALSE(labelShown);
    EXPECT_EQ(shown_.Grid_1.size(), 1u);
    EXPECT_EQ(shown_.NLENMAS, 1);
    EXPECT_EQ(history_.AS_F54, ValueList{""});
}

TEST_F(SearchCollectionTest, ShowsTheSearchingLabelFirst) {
    build(standardDocuments());
    SearchContext c = context();
    std::vector<std::string> labels;
    c.showLabel = [&](const std::string& text) { labels.push_back(text); };
    search(with({{&C::CNUMDOC, "1"}}), c);
    // Only the searching label goes through showLabel; the final label comes back in LABEL_ALLDOC.
    EXPECT_EQ(labels, std::vector<std::string>{cp("Идет поиск...")});
}

TEST(SortMatrixTest, StoresTheRowCountOnly) {
    ShownResult shown;
    shown.Grid_1 = {ResultRow{"B", "", "", 2}, ResultRow{"A", "", "", 1}};
    // SORTMATRIX sets NLENMAS to the row count; the rows keep their order, so record 2 stays
    // first.
    SORTMATRIX(2, true, shown);
    EXPECT_EQ(shown.NLENMAS, 2);
    EXPECT_EQ(shown.Grid_1[0].record, 2u);
}

// ------------------------------------------------------------ cap source

struct CapCase {
    const char* name;
    int stored;
    bool readOnly;
    int run;
    std::size_t shown;
};

void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

class CapSourceTest : public SearchCollectionTest, public ::testing::WithParamInterface<CapCase> {};

// A writable disk uses the stored cap: stored 2 shows 2 even with run cap 5, and stored 0 shows
// all seven numbers containing "123". A read-only medium uses the run's cap: 4 shows 4, and 0
// shows all seven.
TEST_P(CapSourceTest, WritableDiskReadsTheStoredCapReadOnlyMediumTheRunsCap) {
    build(standardDocuments(), GetParam().stored);
    SearchContext c = context();
    c.readOnlyMedium = GetParam().readOnly;
    c.NSTRMAS = GetParam().run;
    search(with({{&C::CNUMDOC, "123"}}), c);
    EXPECT_EQ(shown_.Grid_1.size(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, CapSourceTest,
                         ::testing::Values(CapCase{"Stored", 2, false, 5, 2},
                                           CapCase{"StoredZero", 0, false, 1, 7},
                                           CapCase{"RunOnReadOnly", 2, true, 4, 4},
                                           CapCase{"RunZeroOnReadOnly", 2, true, 0, 7}),
                         [](const auto& info) { return info.param.name; });

// ------------------------------------------------------------ value lists

TEST_F(SearchCollectionTest, LeadTextJoinsItsListUnlessAnEntryBeginsWithIt) {
    build(standardDocuments());
    // The first search adds "СПОСОБ ЛЕЧЕНИЯ" and refreshes cmb_6. "СПОСОБ" is then not added,
    // because an entry already begins with it, so no combo is refreshed.
    SearchOutcome out = search(strictTitle("СПОСОБ ЛЕЧЕНИЯ"));
    EXPECT_EQ(history_.AS_F54, (ValueList{"", cp("СПОСОБ ЛЕЧЕНИЯ")}));
    EXPECT_EQ(out.combos, (std::vector<ComboRefresh>{{"cmb_6", cp("СПОСОБ ЛЕЧЕНИЯ")}}));
    out = search(strictTitle("СПОСОБ"));
    EXPECT_EQ(history_.AS_F54, (ValueList{"", cp("СПОСОБ ЛЕЧЕНИЯ")}));
    EXPECT_TRUE(out.combos.empty());
}

TEST_F(SearchCollectionTest, FilterTextsJoinTheirListsInFilterOrder) {
    build(standardDocuments());
    SearchCriteria c = plus(strictTitle("СПОСОБ"), set(&C::CF72, "ИВАНОВ"), set(&C::CNUMDOC, "12"),
                            set(&C::CZAYAV, "ЛЮТИК"), set(&C::CCOUNTRY, "RU"));
    // The lead's combo comes first, then the filters in plan order: F11, F72, F71. The country
    // text RU reaches no list.
    SearchOutcome out = search(c);
    EXPECT_EQ(out.combos, (std::vector<ComboRefresh>{{"cmb_6", cp("СПОСОБ")},
                                                     {"cmb_2", "12"},
                                                     {"cmb_5", cp("ИВАНОВ")},
                                                     {"cmb_4", cp("ЛЮТИК")}}));
    EXPECT_EQ(history_.ANUMDOC, (ValueList{"", "12"}));
    EXPECT_EQ(history_.AS_F57EN, ValueList{""});
}

TEST_F(SearchCollectionTest, EmptyFilterTextJoinsOnlyAListWithoutEntries) {
    build(standardDocuments());
    history_.AS_F54EN.clear();
    history_.AS_F72.clear();
    // Only the two cleared lists take the empty filter text; each gains one blank entry and a
    // refresh of its combo with empty text.
    SearchOutcome out = search(plus(strictTitle("СПОСОБ"), set(&C::CCOUNTRY, "RU")));
    EXPECT_EQ(history_.AS_F54EN, ValueList{""});
    EXPECT_EQ(history_.AS_F72, ValueList{""});
    EXPECT_EQ(out.combos,
              (std::vector<ComboRefresh>{{"cmb_6", cp("СПОСОБ")}, {"cmb_8", ""}, {"cmb_5", ""}}));
}

TEST_F(SearchCollectionTest, LeadAloneOffersNoFilterText) {
    build(standardDocuments());
    history_.AS_F72.clear();
    // A lead alone makes a one-phase plan, so no filter offers a text and the cleared author list
    // stays empty.
    search(strictTitle("СПОСОБ"));
    EXPECT_TRUE(history_.AS_F72.empty());
}

TEST_F(SearchCollectionTest, CatalogueFieldsAddNothing) {
    build(standardDocuments());
    // The country lead RU gives 1, 2 and 5; the IPC prefix "A" drops 2 (C07D) and the kind prefix
    // "C" keeps 1 and 5. None of these fields has a history list, so no combo is refreshed.
    SearchOutcome out = search(with({{&C::CCOUNTRY, "RU"}, {&C::CS_MPK, "A"}, {&C::CF13, "C"}}));
    EXPECT_TRUE(out.combos.empty());
    EXPECT_EQ(shownRecords(), (Records{1, 5}));
}

// ------------------------------------------------------------ failures

TEST_F(SearchCollectionTest, AnIndexThatDoesNotFitIsNamedInsteadOfRead) {
    const std::string i54 = (folder_ / collection::files::kIndexF54).string();
    const std::string i11 = (folder_ / collection::files::kIndexF11).string();
    const struct {
        const char* what;
        std::function<void()> damage;
        SearchCriteria criteria;
        std::string text;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(i54); }, strictTitle("СПОСОБ"),
         "Не найден индексный файл i54.hsx."},
        // A build stopped after a few records: the later documents would be lost.
        {"cut", [&] { std::filesystem::resize_file(i54, 512 + 64 * 3); }, strictTitle("СПОСОБ"),
         "Индексный файл i54.hsx поврежден: он построен не до конца."},
        // Left over from before a pack: it names records that are gone.
        {"built over more documents",
         [&] {
             // A fresh number index with ten entries over a base of eight documents, so the counts
             // differ.
             const int h = hsx::HS_CREATE(i11, 10, 1, true, 2);
             for (int n = 0; n < 10; ++n) hsx::HS_ADD(h, "123");
             hsx::HS_CLOSE(h);
         },
         with({{&C::CNUMDOC, "1"}}),
         "Индексный файл i11.hsx не соответствует базе данных: в индексе 10 документов, в "
         "базе 8."},
    };
    // Each case rebuilds the collection, damages one index and starts from a filled grid. It
    // expects one stop box with the index's message and the fixed suffix, an emptied grid and the
    // nothing-found label.
    for (const auto& c : cases) {
        build(standardDocuments());
        c.damage();
        shown_.Grid_1 = {ResultRow{"X", "Y", "Z", 9}};
        SearchOutcome out = search(c.criteria);
        ASSERT_EQ(out.boxes.size(), 1u) << c.what;
        EXPECT_EQ(out.boxes[0].icon, "STOP_ICO") << c.what;
        EXPECT_EQ(out.boxes[0].text,
                  cp(c.text + " Поиск по этому полю невозможен. Обратитесь к разработчику."))
            << c.what;
        EXPECT_TRUE(shown_.Grid_1.empty()) << c.what;
        EXPECT_EQ(out.LABEL_ALLDOC, nothingFoundLabel()) << c.what;
    }
}

TEST_F(SearchCollectionTest, IndexHeldByAnotherOpenFindsNothing) {
    build(standardDocuments());
    // The index is held open by another handle, so the search's exclusive open fails; the index
    // then gives no candidates and no box is shown.
    int held = hsx::HS_OPEN((folder_ / collection::files::kIndexF11).string(), 10, 1);
    ASSERT_GE(held, 0);
    SearchOutcome out = search(with({{&C::CNUMDOC, "1"}}));
    hsx::HS_CLOSE(held);
    EXPECT_TRUE(out.boxes.empty());
    EXPECT_TRUE(shown_.Grid_1.empty());
}

TEST_F(SearchCollectionTest, TableNotOpenGivesAStopBoxAndNothingFound) {
    build(standardDocuments());
    SearchContext c = context();
    // Without the documents table the search ends in a stop box titled with the error text, and
    // the old grid is emptied.
    c.tables.documents = nullptr;
    shown_.Grid_1 = {ResultRow{"X", "Y", "Z", 9}};
    SearchOutcome out = search(with({{&C::CNUMDOC, "1"}}), c);
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].icon, "STOP_ICO");
    EXPECT_EQ(out.boxes[0].title, cp("Ошибка"));
    EXPECT_TRUE(shown_.Grid_1.empty());
    EXPECT_EQ(out.LABEL_ALLDOC, nothingFoundLabel());
}

TEST_F(SearchCollectionTest, StrictTextLeadNeedsTheUpperCaseTable) {
    build(standardDocuments());
    SearchContext c = context();
    c.tables.upperCase = nullptr;
    // The strict title lead needs the upper-case table and stops with a box without it. The loose
    // one-letter title reads no upper-case text and lists all eight documents.
    SearchOutcome out = search(strictTitle("СПОСОБ"), c);
    EXPECT_EQ(out.boxes.size(), 1u);
    out = search(with({{&C::CF54, "X"}}), c);
    EXPECT_TRUE(out.boxes.empty());
    EXPECT_EQ(shown_.Grid_1.size(), 8u);
}

}  // namespace
}  // namespace arv3::testing
