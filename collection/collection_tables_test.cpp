#include "collection/collection_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "collection/picture_memo.h"
#include "collection/structures.h"
#include "collection/table_test_support.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/text/codepage.h"

namespace collection {
namespace {

namespace fs = std::filesystem;
using testing::TempFolderTest;

class CollectionTables : public TempFolderTest {};

std::unique_ptr<table::Table> openTable(const std::string& path) {
    auto t = table::Table::open(path);
    EXPECT_TRUE(t) << t.status().message();
    return t ? std::move(t.value()) : nullptr;
}

TEST_F(CollectionTables, OtherKindsCreateNothing) {
    for (int kind : {0, 3, -1}) {
        EXPECT_TRUE(CRBASE1(kind));
        EXPECT_TRUE(CRBASE2(kind));
    }
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(CollectionTables, CreatingOverFilledTablesLeavesThemEmpty) {
    ASSERT_TRUE(CRBASE1(kCollectionKind));
    ASSERT_TRUE(CRBASE2(kCollectionKind));
    for (const char* file : {"base.db1", "sp1.dbf"}) {
        auto t = openTable(file);
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->setMemo("DRAW", std::string(1000, 'p')));
    }
    {
        auto t = openTable("base.db2");
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append());
    }
    testing::expectTableLayout("base.db1", kDocumentRecord, 1, 8 + 16);

    ASSERT_TRUE(CRBASE1(kCollectionKind));
    ASSERT_TRUE(CRBASE2(kCollectionKind));
    testing::expectTableLayout("sp1.dbf", kDocumentRecord, 0);
    testing::expectTableLayout("base.db1", kDocumentRecord, 0);
    testing::expectTableLayout("base.db2", kUpperCaseRecord, 0);
}

// A table held open elsewhere cannot be replaced: the creator stops there and
// keeps what it made before.
TEST_F(CollectionTables, StopsAtTheFirstTableThatCannotBeCreated) {
    struct Case {
        const char* held;
        bool sp1Made;
        bool baseMade;
    };
    for (const Case c : {Case{"sp1.dbf", false, false}, Case{"base.db1", true, false}}) {
        SCOPED_TRACE(c.held);
        for (const char* f : {"sp1.dbf", "sp1.fpt", "base.db1", "base.fpt"}) fs::remove(f);
        ASSERT_TRUE(CRBASE1(kSubsetKind));  // any valid table to hold open
        fs::rename("base2.db1", c.held);
        fs::rename("base2.fpt", fs::path(c.held).replace_extension(".fpt"));
        auto holder = openTable(c.held);
        ASSERT_TRUE(holder);

        const table::Status s = CRBASE1(kCollectionKind);
        EXPECT_FALSE(s);
        EXPECT_EQ(s.code(), table::StatusCode::SharingViolation);
        EXPECT_FALSE(s.message().empty());
        if (c.sp1Made) testing::expectTableLayout("sp1.dbf", kDocumentRecord, 0);
        EXPECT_EQ(fs::exists("base.db1"), c.held == std::string("base.db1"));
    }
}

TEST_F(CollectionTables, HeaderReplacesTheOneTheBuilderHoldsOpen) {
    ASSERT_TRUE(BASESET());
    auto& areas = table::WorkAreas::instance();
    ASSERT_TRUE(areas.use(3, "base.set", "BASECONFIG"));
    ASSERT_TRUE(areas.at(3)->setString("NAME", "Old name"));

    ASSERT_TRUE(BASESET());
    EXPECT_EQ(areas.at(3), nullptr);
    testing::expectTableLayout("base.set", kCollectionHeader, 1);
    auto t = openTable("base.set");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t->getTrimmed("NAME"), "");
    EXPECT_DOUBLE_EQ(*t->getNumber("NV"), 1.56);
}

// base.db2 and base.set share the stem of base.db1: creating them, as the
// header rebuild does in a filled collection, must not touch base.fpt.
TEST_F(CollectionTables, TablesWithoutMemoLeaveTheDocumentMemoAlone) {
    ASSERT_TRUE(CRBASE1(kCollectionKind));
    {
        auto t = openTable("base.db1");
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->setMemo("DRAW", "picture"));
    }
    ASSERT_TRUE(CRBASE2(kCollectionKind));
    ASSERT_TRUE(BASESET());
    auto t = openTable("base.db1");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t->getMemo("DRAW"), "picture");
}

TEST_F(CollectionTables, HeaderClosesEveryTable) {
    ASSERT_TRUE(CRBASE2(kCollectionKind));
    auto& areas = table::WorkAreas::instance();
    ASSERT_TRUE(areas.use(5, "base.db2", "UPPER"));
    ASSERT_TRUE(BASESET());
    EXPECT_EQ(areas.at(5), nullptr);
    EXPECT_EQ(areas.at(3), nullptr);
}

// A full document written into the created tables is read back by the
// engine and by dbfread at every field's full width.
TEST_F(CollectionTables, FullWidthDocumentReadsBack) {
    ASSERT_TRUE(CRBASE1(kCollectionKind));
    ASSERT_TRUE(CRBASE2(kCollectionKind));

    std::string picture;
    for (int i = 0; i < 3 * 256; ++i) picture.push_back(static_cast<char>(i % 256));
    std::string abstract;  // 4100 two-byte UTF-8 letters: exactly the 8200 bytes of F57
    while (abstract.size() < 8200) abstract += "\xD0\x96";
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"F19", "RU"},     {"F11", "000002123456"}, {"F51", std::string(2000, 'A')},
        {"F57", abstract}, {"F98", "after F57"},    {"L4_57", std::string(8000, 'z')},
        {"SSEEK", "DEL"},  {"TYPE_DRAW", "gif"},
    };
    {
        auto t = openTable("base.db1");
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append());
        for (const auto& [field, value] : texts) ASSERT_TRUE(t->setString(field, value)) << field;
        ASSERT_TRUE(t->setMemo("DRAW", MASKBINDATA(picture)));
        auto u = openTable("base.db2");
        ASSERT_TRUE(u);
        ASSERT_TRUE(u->append());
        ASSERT_TRUE(u->setString("F57R", std::string(4100, 'Q')));
    }
    {
        auto t = openTable("base.db1");
        ASSERT_TRUE(t);
        for (const auto& [field, value] : texts) EXPECT_EQ(*t->getTrimmed(field), value) << field;
        EXPECT_EQ(*t->getTrimmed("F01"), "");
        EXPECT_EQ(UNMASKBINDATA(*t->getMemo("DRAW")), picture);
    }
    if (!testing::dbfreadAvailable()) GTEST_SKIP() << "python3-dbfread is not installed";
    const auto read = testing::readWithDbfread("base.db1");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->records, 1);
    for (const auto& [field, value] : texts)
        EXPECT_EQ(read->values.at({1, field}), testing::hexValue(value)) << field;
    EXPECT_EQ(read->values.at({1, "F01"}), testing::hexValue(""));
    EXPECT_EQ(read->values.at({1, "DRAW"}), testing::hexValue(MASKBINDATA(picture)));
    const auto upper = testing::readWithDbfread("base.db2");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->values.at({1, "F57R"}), testing::hexValue(std::string(4100, 'Q')));
}

// A title of 1,100 Cyrillic letters grows to 2,200 bytes in UTF-8 and is cut
// to the 2,100 bytes of F54; its upper-case copy keeps all 1,100 letters.
TEST_F(CollectionTables, CyrillicTitleFitsItsFields) {
    ASSERT_TRUE(CRBASE1(kCollectionKind));
    ASSERT_TRUE(CRBASE2(kCollectionKind));
    const std::string title(1100, '\xE0');  // 1251 "а"
    const std::string utf8 = text::cp1251ToUtf8(title);
    ASSERT_EQ(utf8.size(), 2200u);
    {
        auto t = openTable("base.db1");
        auto u = openTable("base.db2");
        ASSERT_TRUE(t && u);
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->setString("F54", text::cutUtf8(utf8, 2100)));
        ASSERT_TRUE(u->append());
        ASSERT_TRUE(u->setString("F54R", text::upper1251(title)));
    }
    auto t = openTable("base.db1");
    auto u = openTable("base.db2");
    ASSERT_TRUE(t && u);
    EXPECT_EQ(*t->getTrimmed("F54"), utf8.substr(0, 2100));
    EXPECT_EQ(*u->getTrimmed("F54R"), std::string(1100, '\xC0'));
}

TEST_F(CollectionTables, EmptyMemoIsTenBlanks) {
    ASSERT_TRUE(CRBASE1(kSubsetKind));
    {
        auto t = openTable("base2.db1");
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->setString("F19", "RU"));
    }
    auto t = openTable("base2.db1");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t->getMemo("DRAW"), "");
    EXPECT_EQ(testing::rawRecord("base2.db1", 1).substr(recordLength(kDocumentRecord) - 10),
              std::string(10, ' '));
}

}  // namespace
}  // namespace collection
