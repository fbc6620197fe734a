#include "create/core/collection_marks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "create/collection_fixture.h"
#include "create/document_rows_fixture.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using create::PairStep;
using create::testing::contents;
using create::testing::Row;

// The marks a killed step leaves over tables it had appended to (memos
// included): what the check of the next step rolls back, keeps or refuses.
TEST(CollectionMarks, ThePairIsRolledBackOnlyAsItsMarkSays) {
    const fs::path dir = fs::temp_directory_path() / ("create-marks-" + std::to_string(::getpid()));
    const struct Case {
        const char* name;
        const char* file;  // the mark and its bytes
        std::string mark;
        int documents, upper;
        PairStep step;
        std::string restored, refusal;
        int documentsAfter, upperAfter;
        std::string markAfter;  // "" when it is gone
        std::uint32_t awaited = 0;
    } cases[] = {
        {"first merge killed", "base.merge", "first\n2\n2\n", 4, 2, PairStep::Other,
         "Объединение баз - 1 было прервано. Добавленные записи удалены.\r\nbase.db1: 2, "
         "base.db2: 2.",
         "", 2, 2, ""},
        {"second merge killed", "base.merge", "second\n4\n2\n", 4, 3, PairStep::SecondMerge,
         "Объединение баз - 2 было прервано. Добавленные записи удалены.\r\nbase.db1: 4, "
         "base.db2: 2.",
         "", 4, 2, "between\n4\n2\n", 2},
        {"between, another step", "base.merge", "between\n4\n2\n", 4, 2, PairStep::Other, "",
         "Объединение баз - 2 не выполнено: base.db1 ждёт записей base2.db2.\r\nbase.db1: 4, "
         "base.db2: 2.",
         4, 2, "between\n4\n2\n"},
        {"journal beyond the tables", "base.merge", "first\n5\n5\n", 4, 4, PairStep::Other, "",
         "Файл base.merge не соответствует базе данных. Ничего не изменено.\r\nbase.merge: 5, 5; "
         "base.db1: 4, base.db2: 4.",
         4, 4, "first\n5\n5\n"},
        // Tables that the killed step cannot have left, as a copy put back
        // by hand: its mark does not describe them, and cuts nothing.
        {"first merge's journal, base.db2 grown", "base.merge", "first\n2\n2\n", 4, 4,
         PairStep::Other, "",
         "Файл base.merge не соответствует базе данных. Ничего не изменено.\r\nbase.merge: 2, 2; "
         "base.db1: 4, base.db2: 4.",
         4, 4, "first\n2\n2\n"},
        {"second merge's journal, base.db1 grown", "base.merge", "second\n4\n2\n", 5, 3,
         PairStep::SecondMerge, "",
         "Файл base.merge не соответствует базе данных. Ничего не изменено.\r\nbase.merge: 4, 2; "
         "base.db1: 5, base.db2: 3.",
         5, 3, "second\n4\n2\n"},
        {"copy's mark, base.db1 two ahead", "base.copy", "copy\n1\n1\n", 3, 1, PairStep::Copy, "",
         "Файл base.copy не соответствует базе данных. Ничего не изменено.\r\nbase.copy: 1, 1; "
         "base.db1: 3, base.db2: 1.",
         3, 1, "copy\n1\n1\n"},
        {"damaged journal", "base.merge", "first\n2\n", 4, 2, PairStep::Other, "",
         "Файл base.merge повреждён. Ничего не изменено.", 4, 2, "first\n2\n"},
        {"copy killed, another step", "base.copy", "copy\n1\n1\n", 3, 2, PairStep::Other, "",
         "Перекодировка в utf8 не завершена: в base.db1 и base.db2 только часть записей "
         "sp1.dbf. Запустите перекодировку заново.",
         3, 2, "copy\n1\n1\n"},
        {"copy killed, the next copy", "base.copy", "copy\n1\n1\n", 3, 2, PairStep::Copy,
         "Перекодировка в utf8 была прервана. Добавленные записи удалены, перекодировка "
         "начнётся сначала.\r\nbase.db1: 1, base.db2: 1.",
         "", 1, 1, ""},
        {"no mark, one ahead", "", "", 4, 3, PairStep::Other, "",
         "Число записей base.db1 и base.db2 различается.\r\nbase.db1: 4, base.db2: 3.", 4, 3, ""},
    };
    const std::string picture(200, 'p');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        create::testing::InFolder in(dir);
        create::testing::writeTable("base.db1", collection::kDocumentRecord,
                                    std::vector<Row>(c.documents, Row{{{"F11", "1"}}}));
        create::testing::writeTable("base.db2", collection::kUpperCaseRecord,
                                    std::vector<Row>(c.upper, Row{{{"F54R", "A"}}}));
        {
            auto t = table::Table::open("base.db1");
            ASSERT_TRUE(t);
            for (std::uint32_t n = 1; n <= (*t)->recordCount(); ++n) {
                (*t)->goTo(n);
                ASSERT_TRUE((*t)->setMemo("DRAW", picture + std::to_string(n)));
            }
        }
        if (*c.file) std::ofstream(c.file, std::ios::binary) << c.mark;
        {
            auto documents = table::Table::open("base.db1");
            auto upper = table::Table::open("base.db2");
            ASSERT_TRUE(documents && upper);
            const auto r = create::readyCollectionPair(**documents, **upper, c.step);
            ASSERT_TRUE(r) << r.status().message();
            EXPECT_EQ(r->restored, text::utf8ToCp1251(c.restored));
            EXPECT_EQ(r->refusal, text::utf8ToCp1251(c.refusal));
            EXPECT_EQ(r->awaitedTwins, c.awaited);
        }
        if (*c.file) {
            EXPECT_EQ(contents(c.file), c.markAfter);
        }
        EXPECT_EQ(fs::exists(c.file), !c.markAfter.empty());
        // What is kept opens and reads, and takes new records with their memos.
        auto documents = table::Table::open("base.db1");
        ASSERT_TRUE(documents) << documents.status().message();
        EXPECT_EQ((*documents)->recordCount(), std::uint32_t(c.documentsAfter));
        EXPECT_EQ(create::testing::recordCount("base.db2"), std::uint32_t(c.upperAfter));
        for (std::uint32_t n = 1; n <= (*documents)->recordCount(); ++n) {
            (*documents)->goTo(n);
            EXPECT_EQ(*(*documents)->getMemo("DRAW"), picture + std::to_string(n));
        }
        ASSERT_TRUE((*documents)->append());
        ASSERT_TRUE((*documents)->setMemo("DRAW", "new"));
        documents->reset();
        auto reopened = table::Table::open("base.db1");
        ASSERT_TRUE(reopened);
        (*reopened)->goBottom();
        EXPECT_EQ(*(*reopened)->getMemo("DRAW"), "new");
    }
    fs::remove_all(dir);
}

}  // namespace
