/*
 * Writes small tables into a temporary folder, opens them and checks the mismatch texts against
 * exact expected strings. Both the pair check and the between-merges check are covered.
 */
#include "create/core/document_pair.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "create/document_rows_fixture.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using create::testing::Row;

TEST(DocumentPair, CountsMustAgree) {
    // The process id keeps test runs that happen at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("create-pair-" + std::to_string(::getpid()));
    // Clears anything left by an earlier run that stopped before its own cleanup.
    fs::remove_all(dir);
    fs::create_directories(dir);
    create::testing::writeTable(dir / "base.db1", collection::kDocumentRecord,
                                std::vector<Row>(3, Row{{{"F11", "1"}}}));
    create::testing::writeTable(dir / "base.db2", collection::kUpperCaseRecord,
                                std::vector<Row>(2, Row{{{"F54R", "A"}}}));
    create::testing::writeTable(dir / "base2.db2", collection::kUpperCaseRecord,
                                std::vector<Row>(3, Row{{{"F54R", "A"}}}));
    auto documents = table::Table::open((dir / "base.db1").string());
    auto shorter = table::Table::open((dir / "base.db2").string());
    auto same = table::Table::open((dir / "base2.db2").string());
    ASSERT_TRUE(documents && shorter && same);
    // base.db1 and base2.db2 both hold three records, so the check yields nothing.
    EXPECT_EQ(create::pairMismatch(**documents, **same), std::nullopt);
    // Three records against two: the text names both files and both counts.
    EXPECT_EQ(create::pairMismatch(**documents, **shorter),
              text::utf8ToCp1251("Число записей в base.db1 и base.db2 различается.\r\n"
                                 "Записей в base.db1: 3, в base.db2: 2."));
    fs::remove_all(dir);
}

TEST(DocumentPair, SecondMergeExpectsTheTwinsStillToCome) {
    const fs::path dir =
        fs::temp_directory_path() / ("create-merge-pair-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    create::testing::writeTable(dir / "base.db2", collection::kUpperCaseRecord,
                                std::vector<Row>(3, Row{{{"F54R", "A"}}}));
    create::testing::writeTable(dir / "base2.db2", collection::kUpperCaseRecord,
                                std::vector<Row>(2, Row{{{"F54R", "A"}}}));
    auto upper = table::Table::open((dir / "base.db2").string());
    auto sourceUpper = table::Table::open((dir / "base2.db2").string());
    ASSERT_TRUE(upper && sourceUpper);
    // 5: after the first merge; 3: before it; 4 and 6: neither.
    for (const int documents : {5, 3, 4, 6}) {
        // base.db1 is rewritten and reopened on every pass so that only its count changes.
        create::testing::writeTable(dir / "base.db1", collection::kDocumentRecord,
                                    std::vector<Row>(documents, Row{{{"F11", "1"}}}));
        auto t = table::Table::open((dir / "base.db1").string());
        ASSERT_TRUE(t);
        // With upper at 3 and twins 2 the expected count is 5. The first merge not yet run (3) and
        // the counts 4 and 6 all give the text.
        const auto mismatch = create::mergeMismatch(**t, **upper, **sourceUpper, 2);
        if (documents == 5) {
            EXPECT_EQ(mismatch, std::nullopt);
            continue;
        }
        EXPECT_EQ(mismatch,
                  text::utf8ToCp1251("Число записей в base.db1 не равно сумме записей base.db2 "
                                     "и записей, что берутся из base2.db2.\r\nЗаписей в "
                                     "base.db1: " +
                                     std::to_string(documents) +
                                     ", в base.db2: 3, берется из base2.db2: 2."));
    }
    fs::remove_all(dir);
}

}  // namespace
