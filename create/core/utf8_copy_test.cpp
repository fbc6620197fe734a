/*
 * Checks that utf8FieldValue cuts on whole characters. Checks DocumentCopier against three empty
 * tables created in a temporary folder: which fields go through unchanged, trimmed, in UTF-8 or in
 * upper case, and how long Cyrillic texts are cut. Also checks that a table lacking the fields is
 * refused.
 */
#include "create/core/utf8_copy.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "collection/structures.h"
#include "collection/table_creation.h"
#include "platform/text/codepage.h"

namespace create {
namespace {

namespace fs = std::filesystem;
using text::cp1251ToUtf8;

// Д, о and м take two UTF-8 bytes each and № takes three, so width 5 keeps two letters and width 2
// keeps nothing of №1.
TEST(Utf8FieldValue, CutOnAWholeCharacter) {
    struct Case {
        std::string cp1251;
        std::size_t width;
        std::string utf8;
    } const cases[] = {
        {"plain ascii   ", 20, "plain ascii"},
        {text::utf8ToCp1251("Дом"), 6, "Дом"},
        {text::utf8ToCp1251("Дом"), 5, "До"},  // the third letter would need bytes 5 and 6
        {text::utf8ToCp1251("№1"), 3, "№"},    // three bytes
        {text::utf8ToCp1251("№1"), 2, ""},
        {"\x98", 2, "\xc2\x98"},
        {"", 5, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8FieldValue(c.cp1251, c.width), c.utf8) << c.utf8;
}

class DocumentCopierTest : public ::testing::Test {
  protected:
    // Staging and document tables share one structure, while base.db2 has the upper-case one. The
    // test works inside the folder, so the tables are opened by bare name.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("utf8copy-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        old = fs::current_path();
        fs::current_path(dir);
        ASSERT_TRUE(collection::createEmptyTable("sp1.dbf", collection::kDocumentRecord));
        ASSERT_TRUE(collection::createEmptyTable("base.db1", collection::kDocumentRecord));
        ASSERT_TRUE(collection::createEmptyTable("base.db2", collection::kUpperCaseRecord));
        staging = std::move(*table::Table::open("sp1.dbf"));
        documents = std::move(*table::Table::open("base.db1"));
        upper = std::move(*table::Table::open("base.db2"));
    }
    // The tables are closed before the folder is left and removed.
    void TearDown() override {
        staging.reset();
        documents.reset();
        upper.reset();
        fs::current_path(old);
        fs::remove_all(dir);
    }
    // Appends one staging record and sets the given fields by name.
    void stage(const std::vector<std::pair<const char*, std::string>>& values) {
        ASSERT_TRUE(staging->append());
        for (const auto& [f, v] : values) ASSERT_TRUE(staging->setString(f, v)) << f;
    }
    std::string doc(const char* f) { return *documents->getTrimmed(f); }
    std::string up(const char* f) { return *upper->getTrimmed(f); }

    fs::path dir, old;
    std::unique_ptr<table::Table> staging, documents, upper;
};

// One staged record covers every treatment. It also sets fields that no move names (SSEEK, D,
// TYPE_DRAW and the DRAW memo), which must come out empty.
TEST_F(DocumentCopierTest, FieldsByTreatment) {
    const std::string cyr = text::utf8ToCp1251("Способ ёлки и Ель");
    stage({{"F19", "RU"},
           {"F11", "0002000001"},
           {"EN54", text::utf8ToCp1251("Английский")},
           {"F51_1", "   A01B 1/00"},
           {"F54", cyr},
           {"F57", "abc xyz"},
           {"F71", cyr},
           {"F72", cyr},
           {"SSEEK", "RU0002000001"},
           {"D", "X"},
           {"TYPE_DRAW", "gif"}});
    ASSERT_TRUE(staging->setMemo("DRAW", "picture"));
    // Both settings append to the same two tables, hence two records in each at the end.
    for (const bool convertNames : {true, false}) {
        auto copier = DocumentCopier::make(*staging, *documents, *upper, convertNames);
        ASSERT_TRUE(copier);
        ASSERT_TRUE(copier->copy(*staging, *documents, *upper));
        EXPECT_EQ(doc("F19"), "RU");
        EXPECT_EQ(doc("EN54"), text::utf8ToCp1251("Английский"));  // stays code page 1251
        // The trimmed class code lands at the field's start, with the field's nine further bytes
        // blank.
        EXPECT_EQ(*documents->getString("F51_1"), "A01B 1/00" + std::string(9, ' '));
        EXPECT_EQ(doc("F54"), cp1251ToUtf8(cyr));
        EXPECT_EQ(doc("F57"), "abc xyz");
        EXPECT_EQ(doc("F71"), convertNames ? cp1251ToUtf8(cyr) : cyr);
        EXPECT_EQ(doc("F72"), convertNames ? cp1251ToUtf8(cyr) : cyr);
        for (const char* empty : {"SSEEK", "D", "TYPE_DRAW"}) EXPECT_EQ(doc(empty), "") << empty;
        EXPECT_EQ(*documents->getMemo("DRAW"), "");
        // The expectation keeps ё lower case while every other letter is raised.
        EXPECT_EQ(up("F54R"), text::utf8ToCp1251("СПОСОБ ёЛКИ И ЕЛЬ"));
        EXPECT_EQ(up("F57R"), "ABC XYZ");
        EXPECT_EQ(up("F71R"), text::utf8ToCp1251("СПОСОБ ёЛКИ И ЕЛЬ"));
    }
    EXPECT_EQ(documents->recordCount(), 2u);
    EXPECT_EQ(upper->recordCount(), 2u);
}

// Each letter is one byte in code page 1251 and two in UTF-8. The document fields hold 1000 and
// 1050 letters, while the twin's fields hold one byte per letter up to their width.
TEST_F(DocumentCopierTest, LongCyrillicTextsAreCut) {
    const std::string letters(1500, '\xc4');  // "Д" x 1500
    stage({{"F71", letters}, {"F54", letters}});
    auto copier = DocumentCopier::make(*staging, *documents, *upper, true);
    ASSERT_TRUE(copier);
    ASSERT_TRUE(copier->copy(*staging, *documents, *upper));
    const std::string f71 = *documents->getString("F71");
    EXPECT_EQ(f71, cp1251ToUtf8(std::string(1000, '\xc4')));  // 2000 bytes, whole letters
    EXPECT_EQ(doc("F54"), cp1251ToUtf8(std::string(1050, '\xc4')));
    EXPECT_EQ(*upper->getString("F71R"), std::string(1000, '\xc4'));
    EXPECT_EQ(*upper->getString("F54R"), std::string(1100, '\xc4'));
}

TEST_F(DocumentCopierTest, AnOddWidthLeavesABlankNotHalfALetter) {
    // 1049 letters and one blank ahead of them: 2099 bytes fit, the last letter would not.
    stage({{"F54", " " + std::string(1100, '\xe4')}});
    auto copier = DocumentCopier::make(*staging, *documents, *upper, true);
    ASSERT_TRUE(copier->copy(*staging, *documents, *upper));
    const std::string f54 = *documents->getString("F54");
    ASSERT_EQ(f54.size(), 2100u);
    // The trailing blank is the field's own last byte, left as the blank record had it.
    EXPECT_EQ(f54, " " + cp1251ToUtf8(std::string(1049, '\xe4')) + " ");
}

// A staging table with the upper-case structure lacks the document fields, so make() fails at the
// first field lookup.
TEST_F(DocumentCopierTest, MissingFieldIsAnError) {
    ASSERT_TRUE(collection::createEmptyTable("other.dbf", collection::kUpperCaseRecord));
    auto other = table::Table::open("other.dbf");
    ASSERT_TRUE(other);
    EXPECT_FALSE(DocumentCopier::make(**other, *documents, *upper, true));
}

}  // namespace
}  // namespace create
