#include "create/core/collection_marks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "create/collection_fixture.h"
#include "create/core/mark_file.h"
#include "create/document_rows_fixture.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using create::PairStep;
using create::testing::contents;
using create::testing::Row;

std::string journal(const char* stage, std::uint32_t documents, std::uint32_t upper,
                    std::uint32_t source, std::vector<create::PassedRun> passed) {
    return create::encodeMark({stage, documents, upper, source, std::move(passed)});
}

std::string first(std::uint32_t documents, std::uint32_t upper, std::uint32_t source) {
    return journal("first", documents, upper, source, {});
}

std::string copy(std::uint32_t documents, std::uint32_t upper, std::uint32_t source) {
    return create::encodeMark(
        {.stage = "copy", .documents = documents, .upper = upper, .source = source});
}

// The mark with its first count one higher, its check left as it was.
std::string changed(std::string mark) {
    ++mark[mark.find('\n') + 1];
    return mark;
}

const std::string kHelp = "Если записи base.db1 и base.db2 верны, удалите файл ";

std::string unfit(const std::string& file, const std::string& counts) {
    return "Файл " + file + " не соответствует базе данных. Ничего не изменено.\r\n" + file + ": " +
           counts + "\r\n" + kHelp + file + "; иначе восстановите базу из копии.";
}

std::string damaged(const std::string& file) {
    return "Файл " + file + " поврежден. Ничего не изменено.\r\n" + kHelp + file +
           "; иначе восстановите базу из копии.";
}

const std::string awaits =
    "Объединение баз - 2 не выполнено: base.db1 ждет записей base2.db2. Выполните Объединение "
    "баз - 2.\r\nbase.db1: 4, base.db2: 2.";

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
        bool take = false;  // the readiness carries what the first merge took
    } cases[] = {
        {"first merge killed", "base.merge", first(2, 2, 2), 4, 2, PairStep::Other,
         "Объединение баз - 1 было прервано. Добавленные записи удалены.\r\nbase.db1: 2, "
         "base.db2: 2.",
         "", 2, 2, ""},
        {"first merge killed, journal of an earlier build", "base.merge", "first\n2\n2\n", 4, 2,
         PairStep::Other,
         "Объединение баз - 1 было прервано. Добавленные записи удалены.\r\nbase.db1: 2, "
         "base.db2: 2.",
         "", 2, 2, ""},
        {"second merge killed", "base.merge", journal("second", 4, 2, 3, {{2, 2}}), 4, 3,
         PairStep::SecondMerge,
         "Объединение баз - 2 было прервано. Добавленные записи удалены.\r\nbase.db1: 4, "
         "base.db2: 2.",
         "", 4, 2, journal("between", 4, 2, 3, {{2, 2}}), 2, true},
        {"between, another step", "base.merge", journal("between", 4, 2, 2, {}), 4, 2,
         PairStep::Other, "", awaits, 4, 2, journal("between", 4, 2, 2, {})},
        {"between, the second merge", "base.merge", journal("between", 4, 2, 2, {}), 4, 2,
         PairStep::SecondMerge, "", "", 4, 2, journal("between", 4, 2, 2, {}), 2, true},
        {"between of an earlier build", "base.merge", "between\n4\n2\n", 4, 2,
         PairStep::SecondMerge, "", "", 4, 2, "between\n4\n2\n", 2},
        {"journal beyond the tables", "base.merge", first(5, 5, 5), 4, 4, PairStep::Other, "",
         unfit("base.merge", "5, 5; base.db1: 4, base.db2: 4."), 4, 4, first(5, 5, 5)},
        // Tables that the killed step cannot have left, as a copy put back
        // by hand: its mark does not describe them, and cuts nothing.
        {"first merge's journal, base.db2 grown", "base.merge", first(2, 2, 2), 4, 4,
         PairStep::Other, "", unfit("base.merge", "2, 2; base.db1: 4, base.db2: 4."), 4, 4,
         first(2, 2, 2)},
        {"first merge's journal, base.db1 grown past what it takes", "base.merge", first(2, 2, 1),
         4, 2, PairStep::Other, "", unfit("base.merge", "2, 2; base.db1: 4, base.db2: 2."), 4, 2,
         first(2, 2, 1)},
        {"second merge's journal, base.db1 grown", "base.merge", journal("second", 4, 2, 2, {}), 5,
         3, PairStep::SecondMerge, "", unfit("base.merge", "4, 2; base.db1: 5, base.db2: 3."), 5, 3,
         journal("second", 4, 2, 2, {})},
        {"second merge's journal, base.db2 past base.db1", "base.merge",
         journal("second", 4, 2, 2, {}), 4, 5, PairStep::SecondMerge, "",
         unfit("base.merge", "4, 2; base.db1: 4, base.db2: 5."), 4, 5,
         journal("second", 4, 2, 2, {})},
        {"copy's mark, base.db1 two ahead", "base.copy", copy(1, 1, 5), 3, 1, PairStep::Copy, "",
         unfit("base.copy", "1, 1; base.db1: 3, base.db2: 1."), 3, 1, copy(1, 1, 5)},
        {"copy's mark, more copied than its source holds", "base.copy", copy(1, 1, 1), 3, 2,
         PairStep::Copy, "", unfit("base.copy", "1, 1; base.db1: 3, base.db2: 2."), 3, 2,
         copy(1, 1, 1)},
        // Marks that no step can have written, or whose bytes changed: refused
        // as damaged whatever the tables.
        {"journal cut short", "base.merge", "first\n2\n", 4, 2, PairStep::Other, "",
         damaged("base.merge"), 4, 2, "first\n2\n"},
        {"first merge from a pair out of step", "base.merge", "first\n0\n3\n", 3, 3,
         PairStep::Other, "", damaged("base.merge"), 3, 3, "first\n0\n3\n"},
        {"first merge's journal with a digit lost", "base.merge", "first\n3\n30\n", 30, 30,
         PairStep::Other, "", damaged("base.merge"), 30, 30, "first\n3\n30\n"},
        {"checked first merge from a pair out of step", "base.merge", first(0, 3, 3), 3, 3,
         PairStep::Other, "", damaged("base.merge"), 3, 3, first(0, 3, 3)},
        {"checked journal with a byte changed", "base.merge", changed(first(2, 2, 2)), 4, 2,
         PairStep::Other, "", damaged("base.merge"), 4, 2, changed(first(2, 2, 2))},
        {"between, lead other than what the first merge took", "base.merge",
         journal("between", 4, 2, 3, {}), 4, 2, PairStep::SecondMerge, "", damaged("base.merge"), 4,
         2, journal("between", 4, 2, 3, {})},
        {"between, passed runs past the source", "base.merge",
         journal("between", 4, 2, 3, {{3, 4}}), 4, 2, PairStep::SecondMerge, "",
         damaged("base.merge"), 4, 2, journal("between", 4, 2, 3, {{3, 4}})},
        {"between of an earlier build, base.db1 not ahead", "base.merge", "between\n2\n2\n", 2, 2,
         PairStep::SecondMerge, "", damaged("base.merge"), 2, 2, "between\n2\n2\n"},
        {"copy's mark from a pair out of step", "base.copy", "copy\n1\n2\n", 3, 2, PairStep::Copy,
         "", damaged("base.copy"), 3, 2, "copy\n1\n2\n"},
        {"a merge stage in the copy's mark", "base.copy", first(1, 1, 1), 3, 2, PairStep::Copy, "",
         damaged("base.copy"), 3, 2, first(1, 1, 1)},
        {"copy killed, another step", "base.copy", copy(1, 1, 5), 3, 2, PairStep::Other, "",
         "Перекодировка в utf8 не завершена: в base.db1 и base.db2 только часть записей "
         "sp1.dbf. Запустите перекодировку заново.",
         3, 2, copy(1, 1, 5)},
        {"copy killed, the next copy", "base.copy", copy(1, 1, 5), 3, 2, PairStep::Copy,
         "Перекодировка в utf8 была прервана. Добавленные записи удалены, перекодировка "
         "начнется сначала.\r\nbase.db1: 1, base.db2: 1.",
         "", 1, 1, ""},
        {"copy killed, mark of an earlier build", "base.copy", "copy\n1\n1\n", 3, 2, PairStep::Copy,
         "Перекодировка в utf8 была прервана. Добавленные записи удалены, перекодировка "
         "начнется сначала.\r\nbase.db1: 1, base.db2: 1.",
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
            EXPECT_EQ(r->take.has_value(), c.take);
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
