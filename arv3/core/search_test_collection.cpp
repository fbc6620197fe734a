#include "arv3/core/search_test_collection.h"

#include <unistd.h>

#include <atomic>

#include "arv3/core/index_fixture.h"
#include "collection/files.h"
#include "collection/structures.h"
#include "collection/table_creation.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace arv3::testing {

namespace {

namespace files = collection::files;
using text::cp1251ToUtf8;
using text::upper1251;

std::string path(const std::filesystem::path& folder, std::string_view file) {
    return (folder / file).string();
}

void set(table::Table& t, std::string_view name, std::string_view value) {
    ASSERT_TRUE(t.setString(name, value).isOk()) << name;
}

}  // namespace

std::string cp(std::string_view utf8) {
    return text::utf8ToCp1251(utf8);
}

void SearchCollectionTest::SetUp() {
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("arv3_search_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

void SearchCollectionTest::TearDown() {
    table::WorkAreas::instance().closeAll();
    std::filesystem::remove_all(folder_);
}

void SearchCollectionTest::build(const std::vector<TestDocument>& documents, int storedCap) {
    auto& areas = table::WorkAreas::instance();
    areas.closeAll();
    const std::string db1 = path(folder_, files::kDocumentTable);
    const std::string db2 = path(folder_, files::kUpperCaseTable);
    const std::string settings = path(folder_, files::kProgramSettings);
    ASSERT_TRUE(collection::createEmptyTable(db1, collection::kDocumentRecord).isOk());
    ASSERT_TRUE(collection::createEmptyTable(db2, collection::kUpperCaseRecord).isOk());
    ASSERT_TRUE(collection::createEmptyTable(settings, collection::kProgramSettings).isOk());

    ASSERT_TRUE(areas.use(kDocumentArea, db1, kDocumentAlias).isOk());
    ASSERT_TRUE(areas.use(kUpperCaseArea, db2, kUpperCaseAlias).isOk());
    ASSERT_TRUE(areas.use(kSettingsArea, settings, kSettingsAlias).isOk());
    table::Table& main = *areas.at(kDocumentArea);
    table::Table& upper = *areas.at(kUpperCaseArea);
    table::Table& config = *areas.at(kSettingsArea);
    ASSERT_TRUE(config.append().isOk());
    ASSERT_TRUE(config.setNumber(field::STR_MAS, storedCap).isOk());

    for (const TestDocument& d : documents) {
        ASSERT_TRUE(main.append().isOk());
        ASSERT_TRUE(upper.append().isOk());
        set(main, field::F11, d.F11);
        set(main, field::F19, d.F19);
        set(main, field::F13, d.F13);
        set(main, field::F51_1, d.F51_1);
        set(main, field::F51, d.F51);
        set(main, field::EN54, d.EN54);
        set(main, field::EN57, d.EN57);
        set(main, field::F54, cp1251ToUtf8(d.F54));
        set(main, field::F57, cp1251ToUtf8(d.F57));
        set(main, field::F71, cp1251ToUtf8(d.F71));
        set(main, field::F72, cp1251ToUtf8(d.F72));
        set(upper, field::F54R, upper1251(d.F54));
        set(upper, field::F57R, upper1251(d.F57));
        set(upper, field::F71R, upper1251(d.F71));
        set(upper, field::F72R, upper1251(d.F72));
        ASSERT_TRUE(main.setDeleted(d.deleted).isOk());
        ASSERT_TRUE(upper.setDeleted(d.deleted).isOk());
    }
    arv3::testing::writeIndexes(main, upper, path(folder_, ""));
    main.goTo(1);
    upper.goTo(1);
    config.goTo(1);
    areas.select(kDocumentArea);
}

SearchContext SearchCollectionTest::context() const {
    SearchContext c;
    c.BASEDIR = folder_.string() + "/";
    c.tables = SearchTables::fromWorkAreas();
    return c;
}

std::vector<std::uint32_t> SearchCollectionTest::shownRecords() const {
    std::vector<std::uint32_t> records;
    for (const ResultRow& row : shown_.Grid_1) records.push_back(row.record);
    return records;
}

SearchOutcome SearchCollectionTest::search(const SearchCriteria& criteria) {
    return search(criteria, context());
}

SearchOutcome SearchCollectionTest::search(const SearchCriteria& criteria,
                                           const SearchContext& context) {
    return TO_SEARCH(criteria, history_, shown_, context);
}

}  // namespace arv3::testing
