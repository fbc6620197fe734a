/*
 * Tests copyIssueSubset on small base.db1 and base.db2 tables that each test writes into a
 * per-process temporary folder. It checks field-for-field copies, including a binary memo. It
 * checks repeated copies for a code listed twice, deleted records copied unmarked, and hidden
 * deleted records skipped with twins still paired by number. It also checks that a subset table of
 * other fields is refused before any write.
 */
#include "create/core/issue_subset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "collection/structures.h"
#include "create/document_rows_fixture.h"
#include "platform/table/hiding.h"

namespace {

namespace fs = std::filesystem;
using create::testing::Row;

// Every character field of the document table holds its name and the
// document's number, F51_1 the given code; the twin likewise.
Row document(int n, const std::string& ipc, bool deleted = false) {
    // Only character fields are filled: F51_1 gets the given code, every other field gets
    // "NAME-n", so each copy shows which source record it came from.
    Row row{.values = {}, .deleted = deleted};
    for (const auto& f : collection::kDocumentRecord) {
        if (f.type != collection::FieldType::Character) continue;
        const std::string name(f.name);
        row.values.emplace_back(name, name == "F51_1" ? ipc : name + "-" + std::to_string(n));
    }
    return row;
}

Row twin(int n, bool deleted = false) {
    Row row{.values = {}, .deleted = deleted};
    for (const auto& f : collection::kUpperCaseRecord)
        row.values.emplace_back(std::string(f.name), std::string(f.name) + "-" + std::to_string(n));
    return row;
}

class IssueSubset : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the folder name keeps test runs in separate processes apart.
        dir = fs::temp_directory_path() / ("create-subset-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Hiding is switched off again here so that a test which turned it on, and then failed,
        // does not carry it into the next test.
        table::setDeletedHidden(false);
        fs::remove_all(dir);
    }

    std::unique_ptr<table::Table> open(const char* file) {
        auto t = table::Table::open((dir / file).string());
        EXPECT_TRUE(t) << t.status().message();
        // Returns nullptr when the open fails, after the failure has been recorded by the
        // expectation.
        return t ? std::move(*t) : nullptr;
    }

    // Builds the subset of base.db1/base.db2 into fresh base2 tables.
    table::Result<std::uint32_t> cut(const std::vector<std::string>& codes) {
        // The subset tables are rewritten empty on every cut, so each test's copies start at
        // record 1.
        create::testing::writeTable(dir / "base2.db1", collection::kDocumentRecord, {});
        create::testing::writeTable(dir / "base2.db2", collection::kUpperCaseRecord, {});
        auto db1 = open("base.db1"), db2 = open("base.db2");
        auto sub1 = open("base2.db1"), sub2 = open("base2.db2");
        return create::copyIssueSubset(*db1, *db2, *sub1, *sub2, codes);
    }

    fs::path dir;
};

TEST_F(IssueSubset, CopiesAreTheirSourcesFieldForFieldWithoutDeletionMarks) {
    // The length argument keeps the embedded zero byte, which a plain C-string constructor would
    // cut off.
    const std::string picture("GIF89a\0\x1a\x01 tail", 14);
    create::testing::writeTable(
        dir / "base.db1", collection::kDocumentRecord,
        {document(1, "A01B 1/00"), document(2, "C01D 5/00"), document(3, "A01B 3/00", true)});
    create::testing::writeTable(dir / "base.db2", collection::kUpperCaseRecord,
                                {twin(1), twin(2), twin(3)});
    {
        auto db1 = open("base.db1");
        // The memo goes on record 1, which is copied twice, so both copies must carry it.
        db1->goTo(1);
        ASSERT_TRUE(db1->setMemo("DRAW", picture));
    }
    // Listed twice: the first document is copied twice, the deleted one too.
    auto copies = cut({"A01B", "A01B"});
    ASSERT_TRUE(copies) << copies.status().message();
    // Record 1 ("A01B 1/00") contains the code twice over the list, giving 2 copies. Record 3,
    // deleted but not hidden, also gives 2. Record 2 ("C01D") gives none, so the total is 4.
    EXPECT_EQ(*copies, 4u);

    auto db1 = open("base.db1"), db2 = open("base.db2");
    auto sub1 = open("base2.db1"), sub2 = open("base2.db2");
    ASSERT_EQ(sub1->recordCount(), 4u);
    ASSERT_EQ(sub2->recordCount(), 4u);
    // Subset record n was copied from source record sources[n-1].
    const std::uint32_t sources[] = {1, 1, 3, 3};
    for (std::uint32_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::uint32_t from = sources[n - 1];
        db1->goTo(from);
        db2->goTo(from);
        sub1->goTo(n);
        sub2->goTo(n);
        for (const auto& f : collection::kDocumentRecord) {
            if (f.type == collection::FieldType::Memo) {
                EXPECT_EQ(*sub1->getMemo(f.name), *db1->getMemo(f.name));
            } else {
                EXPECT_EQ(*sub1->getString(f.name), *db1->getString(f.name)) << f.name;
            }
        }
        for (const auto& f : collection::kUpperCaseRecord)
            EXPECT_EQ(*sub2->getString(f.name), *db2->getString(f.name)) << f.name;
        // A deleted source (record 3) is copied unmarked while not hidden.
        EXPECT_FALSE(*sub1->deleted());
        EXPECT_FALSE(*sub2->deleted());
    }
    // Subset record 2 is the second copy of record 1, so its memo must still hold the full
    // picture.
    sub1->goTo(2);
    EXPECT_EQ(*sub1->getMemo("DRAW"), picture);
}

TEST_F(IssueSubset, HiddenDeletedDocumentsTakeNoPartAndTwinsGoByNumber) {
    create::testing::writeTable(
        dir / "base.db1", collection::kDocumentRecord,
        {document(1, "B21D", true), document(2, "F42B21/00"), document(3, "F42B 21/00")});
    create::testing::writeTable(dir / "base.db2", collection::kUpperCaseRecord,
                                {twin(1), twin(2), twin(3)});
    // With hiding on, record 1 is skipped even though "B21D" contains "B21". Record 2 "F42B21/00"
    // contains both "B21" and "F42B21/00", so it is copied twice. Record 3 "F42B 21/00" contains
    // neither.
    table::setDeletedHidden(true);
    auto copies = cut({"B21", "F42B21/00"});
    ASSERT_TRUE(copies) << copies.status().message();
    EXPECT_EQ(*copies, 2u);
    table::setDeletedHidden(false);
    auto sub1 = open("base2.db1"), sub2 = open("base2.db2");
    for (std::uint32_t n = 1; n <= 2; ++n) {
        sub1->goTo(n);
        sub2->goTo(n);
        // Both copies come from document 2, and their twins from record 2 of base.db2.
        EXPECT_EQ(*sub1->getTrimmed("F11"), "F11-2");
        EXPECT_EQ(*sub2->getTrimmed("F54R"), "F54R-2");
    }
}

TEST_F(IssueSubset, SubsetTableOfOtherFieldsIsRefusedBeforeAnyWrite) {
    create::testing::writeTable(dir / "base.db1", collection::kDocumentRecord,
                                {document(1, "A01B")});
    create::testing::writeTable(dir / "base.db2", collection::kUpperCaseRecord, {twin(1)});
    create::testing::writeTable(dir / "base2.db1", collection::kDocumentRecord, {});
    // The upper subset table has a different structure, so building the second appender fails with
    // InvalidArgument.
    create::testing::writeTable(dir / "base2.db2", collection::kCatalogueEntryF19, {});
    auto db1 = open("base.db1"), db2 = open("base.db2");
    auto sub1 = open("base2.db1"), sub2 = open("base2.db2");
    auto copies = create::copyIssueSubset(*db1, *db2, *sub1, *sub2, {"A01B"});
    ASSERT_FALSE(copies);
    EXPECT_EQ(copies.status().code(), table::StatusCode::InvalidArgument);
    // Nothing reaches the document subset either, because both appenders are built before the walk
    // starts.
    EXPECT_EQ(sub1->recordCount(), 0u);
}

}  // namespace
