/*
 * Drives readyCollectionPair through killed steps, roll-backs killed midway, marks that disagree
 * with the tables, and damaged marks, each case built from nothing in a folder of its own. For
 * each case the sources base2.db1, base2.db2 and sp1.dbf get three records each. Then base.db1 and
 * base.db2 are built token by token by the real appenders, so the records a step appended are
 * exactly what the check compares with their source. The marks are written after the tables and
 * the check runs with the step's held sources. The texts, the take handed on, the marks left, the
 * ids and the memos are then read back.
 */
#include "create/core/collection_marks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "create/collection_fixture.h"
#include "create/core/mark_file.h"
#include "create/core/record_append.h"
#include "create/core/utf8_copy.h"
#include "create/document_rows_fixture.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using create::PairStep;
using create::SourceTake;
using create::testing::contents;
using create::testing::Row;

// Encodes a mark as a step would write it. The default take is three source records with nothing
// passed over, and nullopt leaves the mark's source fields unset. Cases that want a mark of an
// earlier build use hand-written bytes such as "first\n2\n2\n" instead.
std::string mark(const char* stage, std::uint32_t documents, std::uint32_t upper,
                 std::optional<SourceTake> take = SourceTake{3, {}}) {
    create::MarkFile m{.stage = stage, .documents = documents, .upper = upper};
    if (take) {
        m.source = take->records;
        m.passed = take->passed;
    }
    return create::encodeMark(m);
}

// The mark with its first count one higher, its check left as it was.
std::string changed(std::string bytes) {
    // Bumps the first character after the stage line, which is the first count, while the check
    // stays as encoded. The "checked journal with a byte changed" case expects such a mark to be
    // called damaged.
    ++bytes[bytes.find('\n') + 1];
    return bytes;
}

const std::string kHelp = "Если записи base.db1 и base.db2 верны, удалите файл ";
// Sentinel for mergeAfter and copyAfter, replaced at the comparison below by the bytes the case
// wrote. An empty expectation there means the mark must be gone.
const std::string kSame = "=";  // the mark is left as it was

// The closing advice of every refusal that leaves a mark, naming the mark file to remove if the
// tables are right.
std::string help(const std::string& file) {
    return kHelp + file + "; иначе восстановите базу из копии.";
}

// The tail of a refusal whose records could not be matched to their source: nothing changed, put
// back the named source, then the help line for the mark.
std::string putBack(const std::string& source, const std::string& doing, const std::string& file) {
    return " Ничего не изменено.\r\nВерните файл " + source + ", из которого " + doing +
           ", и повторите. " + help(file);
}

const std::string kMergeBack = putBack("base2.db1", "шло объединение", "base.merge");
const std::string kTwinsBack = putBack("base2.db2", "шло объединение", "base.merge");
const std::string kCopyBack = putBack("sp1.dbf", "шла перекодировка", "base.copy");

// The tables of a case, record by record: "cN" the collection's own document
// N (with its twin), "sN" what the merges append of record N of base2.db1
// (base2.db2), "pN" what the copy appends of row N of sp1.dbf (trailing in a
// table), "x" a record no step appends.
std::vector<std::string> tokens(const std::string& list) {
    // A plain whitespace split, so an empty list gives no tokens; a removed field of "" therefore
    // deletes no file.
    std::istringstream in(list);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// The id each token's record holds: F11 of a document, F54R of a twin.
std::string documentId(const std::string& t) {
    // A document's F11 is the token itself, so "s2" appended by a merge reads back as "s2", the
    // F11 of base2.db1 record 2 below.
    return t;
}
std::string twinId(const std::string& t) {
    // A copied twin is expected to hold the staged F54 in upper case: "p2" gives "P2 ПЛУГ" in code
    // page 1251, from the staged "p2 плуг". Every other twin is "R" plus the token, so "s2" gives
    // "Rs2" as in base2.db2 record 2.
    return t[0] == 'p' ? text::utf8ToCp1251("P" + t.substr(1) + " ПЛУГ") : "R" + t;
}
std::string pictureOf(const std::string& t) {
    // Only own documents and merged ones carry a picture memo; records for "p" and "x" tokens read
    // back empty.
    return t[0] == 'c' || t[0] == 's' ? "picture " + t : "";
}

// Creates the file empty, with the structure of documents or twins, and fills it from list. "p"
// tokens are skipped here because copyRows appends them after everything else, so in a list they
// must trail.
void build(const std::string& file, bool documents, const std::string& list) {
    const auto all = tokens(list);
    create::testing::writeTable(file,
                                documents ? collection::Structure(collection::kDocumentRecord)
                                          : collection::Structure(collection::kUpperCaseRecord),
                                {});
    auto t = table::Table::open(file);
    ASSERT_TRUE(t) << t.status().message();
    auto subset = table::Table::open(documents ? "base2.db1" : "base2.db2");
    ASSERT_TRUE(subset) << subset.status().message();
    // Merged records go through the same field map as the merges. So an "sN" token yields what a
    // merge would append from record N of the subset table, memo included.
    auto appender = create::RecordAppender::make(
        **subset, **t, documents ? create::kMergedDocumentFields : create::kMergedUpperCaseFields);
    ASSERT_TRUE(appender);
    for (const std::string& token : all) {
        if (token[0] == 'p') continue;
        if (token[0] == 's') {
            (*subset)->goTo(std::uint32_t(std::stoul(token.substr(1))));
            ASSERT_TRUE(appender->append(**subset, **t));
            continue;
        }
        // "c" and "x" tokens become plain records carrying only the id; an "x" record matches no
        // source, so no check can take it for a step's own.
        ASSERT_TRUE((*t)->append());
        ASSERT_TRUE((*t)->setString(documents ? "F11" : "F54R",
                                    documents ? documentId(token) : twinId(token)));
        // Only own documents get a memo; twins carry none.
        if (documents && token[0] == 'c') {
            ASSERT_TRUE((*t)->setMemo("DRAW", pictureOf(token)));
        }
    }
}

// Copies the trailing "pN" of both lists, each table cut back to its own.
void copyRows(const std::string& documentList, const std::string& upperList) {
    // Each table gets as many copied rows as its list has "p" tokens.
    const auto count = [](const std::string& list) {
        std::uint32_t n = 0;
        for (const auto& t : tokens(list)) n += t[0] == 'p';
        return n;
    };
    const std::uint32_t inDocuments = count(documentList), inUpper = count(upperList);
    auto staging = table::Table::open("sp1.dbf");
    auto documents = table::Table::open("base.db1");
    auto upper = table::Table::open("base.db2");
    ASSERT_TRUE(staging && documents && upper);
    auto copier = create::DocumentCopier::make(**staging, **documents, **upper, true);
    ASSERT_TRUE(copier);
    // The counts before copying: afterwards each table is cut back to these plus its own "p"
    // count.
    const std::uint32_t d = (*documents)->recordCount(), u = (*upper)->recordCount();
    // Each copy call writes one staged row into both tables, so rows up to the larger count are
    // copied and the shorter list's table is then trimmed. For example, documents "c1 c2 p1 p2"
    // over upper "c1 c2 p1" copies 2 rows, giving 4 and 4; base.db2 is then cut to 3, as a copy
    // killed between its tables would leave it.
    for (std::uint32_t n = 1; n <= std::max(inDocuments, inUpper); ++n) {
        (*staging)->goTo(n);
        ASSERT_TRUE(copier->copy(**staging, **documents, **upper));
    }
    // With no "p" tokens the loop does nothing and both truncations keep the counts as they were.
    ASSERT_TRUE((*documents)->truncate(d + inDocuments));
    ASSERT_TRUE((*upper)->truncate(u + inUpper));
}

std::vector<std::string> ids(const char* file, bool documents) {
    std::vector<std::string> out;
    auto t = table::Table::open(file);
    // EXPECT rather than ASSERT, since gtest's ASSERT only works in a function returning void. A
    // table that cannot be opened yields an empty list, which then fails the comparison with the
    // expected ids.
    EXPECT_TRUE(t) << t.status().message();
    if (!t) return out;
    for (std::uint32_t n = 1; n <= (*t)->recordCount(); ++n) {
        (*t)->goTo(n);
        out.push_back(*(*t)->getTrimmed(documents ? "F11" : "F54R"));
    }
    return out;
}

// What base.db1 or base.db2 should read as after the check, in list order.
std::vector<std::string> expectedIds(const std::string& list, bool documents) {
    std::vector<std::string> out;
    for (const auto& t : tokens(list)) out.push_back(documents ? documentId(t) : twinId(t));
    return out;
}

// The states a killed step, its roll-back killed midway, or a mark not
// describing the tables leave: what the next step's check cuts, keeps or
// refuses, each read back.
TEST(CollectionMarks, ARollBackCutsOnlyWhatItsStepAppended) {
    // A folder per process, so concurrent runs of the test do not share files.
    const fs::path dir = fs::temp_directory_path() / ("create-marks-" + std::to_string(::getpid()));
    // The information texts of a rolled-back first merge and of a rolled-back copy, both ending
    // with the counts the pair was cut back to.
    const std::string firstKept =
        "Шаг «Объединение баз - 1» был прерван. Добавленные им записи "
        "удалены.\r\nЗаписей в base.db1: 2, в base.db2: 2.";
    const std::string copyKept =
        "Шаг «Перекодировка в UTF8» был прерван. Добавленные им записи удалены, перекодировка "
        "начнется сначала.\r\nЗаписей в base.db1: 2, в base.db2: 2.";
    // One row gives the asking step, the marks and tables before, the sources deleted, both
    // expected texts, and the tables and marks after. For example, in "second merge killed"
    // base.db2 "c1 c2 s1 s2" is cut back to the journal's 2. The journal becomes "between" at 5
    // and 2, and a take of 3 twins is handed on. By default the marks must end removed and taken
    // is -1, meaning no take is returned.
    const struct Case {
        const char* name;
        PairStep step;
        std::string merge, copy;  // the marks' bytes; "" none
        std::string documents, upper;
        const char* removed = "";  // a source not there
        std::string restored, refusal;
        std::string documentsAfter, upperAfter;
        std::string mergeAfter = "", copyAfter = "";  // kSame: as it was
        int taken = -1;                               // what the second merge is to take
        bool twinsGrown = false;                      // base2.db2 one longer than it was
    } cases[] = {
        // Killed steps, and roll-backs killed after their first cut.
        {"first merge killed", PairStep::Other, mark("first", 2, 2), "", "c1 c2 s1 s2", "c1 c2", "",
         firstKept, "", "c1 c2", "c1 c2"},
        {"first merge's roll-back killed", PairStep::Other, mark("first", 2, 2), "", "c1 c2",
         "c1 c2", "base2.db1", firstKept, "", "c1 c2", "c1 c2"},
        {"first merge passing over record 1", PairStep::Other,
         mark("first", 2, 2, SourceTake{3, {{1, 1}}}), "", "c1 c2 s2 s3", "c1 c2", "", firstKept,
         "", "c1 c2", "c1 c2"},
        {"first merge killed, journal of an earlier build", PairStep::Copy, "first\n2\n2\n", "",
         "c1 c2 s1", "c1 c2", "", firstKept, "", "c1 c2", "c1 c2"},
        {"second merge killed", PairStep::SecondMerge, mark("second", 5, 2), "", "c1 c2 s1 s2 s3",
         "c1 c2 s1 s2", "",
         "Шаг «Объединение баз - 2» был прерван. Добавленные им записи удалены, объединение "
         "начнется сначала.\r\nЗаписей в base.db1: 5, в base.db2: 2.",
         "", "c1 c2 s1 s2 s3", "c1 c2", mark("between", 5, 2), "", 3},
        {"copy killed between its two counts", PairStep::Copy, "", mark("copy", 2, 2),
         "c1 c2 p1 p2", "c1 c2 p1", "", copyKept, "", "c1 c2", "c1 c2"},
        {"copy's roll-back killed between its tables", PairStep::Copy, "", mark("copy", 2, 2),
         "c1 c2", "c1 c2 p1 p2 p3", "", copyKept, "", "c1 c2", "c1 c2"},
        {"copy killed, mark of an earlier build", PairStep::Copy, "", "copy\n2\n2\n", "c1 c2 p1 p2",
         "c1 c2 p1 p2", "", copyKept, "", "c1 c2", "c1 c2"},
        // Records past a mark that are not its step's own: nothing is cut.
        {"first merge's journal past a record of another", PairStep::Other, mark("first", 2, 2), "",
         "c1 c2 s1 x", "c1 c2", "", "",
         "Записи base.db1 с 3 по 4 не удалены: запись 4 не совпадает с записью 2 файла "
         "base2.db1, из которой ее добавляет шаг «Объединение баз - 1»." +
             kMergeBack,
         "c1 c2 s1 x", "c1 c2", kSame},
        {"first merge's journal, its source gone", PairStep::Other, mark("first", 2, 2), "",
         "c1 c2 s1", "c1 c2", "base2.db1", "",
         "Записи base.db1 с 3 по 3 не удалены: файла base2.db1, из которого их добавляет шаг "
         "«Объединение баз - 1», нет, и сравнить их не с чем." +
             kMergeBack,
         "c1 c2 s1", "c1 c2", kSame},
        {"first merge's journal past what the source holds", PairStep::Other,
         mark("first", 2, 2, SourceTake{3, {{2, 3}}}), "", "c1 c2 s1 s2", "c1 c2", "", "",
         "Записи base.db1 с 3 по 4 не удалены: в файле base2.db1 нет записи, из которой шаг "
         "«Объединение баз - 1» добавил бы запись 4." +
             kMergeBack,
         "c1 c2 s1 s2", "c1 c2", kSame},
        {"first merge's journal with base.db2 grown", PairStep::Other, mark("first", 2, 2), "",
         "c1 c2 s1", "c1 c2 c3", "", "",
         "Файл base.merge не соответствует базе данных: шаг «Объединение баз - 1» не добавляет "
         "записей в base.db2, а их стало больше (было 2, сейчас 3). Ничего не изменено.\r\n" +
             help("base.merge"),
         "c1 c2 s1", "c1 c2 c3", kSame},
        {"journal beyond the tables", PairStep::Other, mark("first", 5, 5), "", "c1 c2 c3 c4",
         "c1 c2 c3 c4", "", "",
         "Файл base.merge не соответствует базе данных: в base.db1 меньше записей, чем было "
         "перед шагом «Объединение баз - 1» (было 5, сейчас 4). Ничего не изменено.\r\n" +
             help("base.merge"),
         "c1 c2 c3 c4", "c1 c2 c3 c4", kSame},
        {"checked second merge's journal over a whole pair, no base2", PairStep::SecondMerge,
         mark("second", 3, 0, SourceTake{3, {}}), "", "c1 c2 c3", "c1 c2 c3", "base2.db1 base2.db2",
         "",
         "Записи base.db2 с 1 по 3 не удалены: файла base2.db2, из которого их добавляет шаг "
         "«Объединение баз - 2», нет, и сравнить их не с чем." +
             kTwinsBack,
         "c1 c2 c3", "c1 c2 c3", kSame},
        {"second merge's journal with a digit lost, earlier build", PairStep::SecondMerge,
         "second\n4\n1\n", "", "c1 c2 s1 s2", "c1 c2 s1 s2", "", "",
         "Записи base.db2 с 2 по 4 не удалены: запись 2 не совпадает с записью 1 файла "
         "base2.db2, из которой ее добавляет шаг «Объединение баз - 2»." +
             kTwinsBack,
         "c1 c2 s1 s2", "c1 c2 s1 s2", kSame},
        {"copy's mark over a whole collection", PairStep::Copy, "", mark("copy", 0, 0), "c1 c2",
         "c1 c2", "", "",
         "Записи base.db1 с 1 по 2 не удалены: запись 1 не совпадает с записью 1 файла sp1.dbf, "
         "из которой ее добавляет шаг «Перекодировка в UTF8»." +
             kCopyBack,
         "c1 c2", "c1 c2", "", kSame},
        {"copy's mark, sp1.dbf gone", PairStep::Copy, "", mark("copy", 2, 2), "c1 c2", "c1 c2 p1",
         "sp1.dbf", "",
         "Записи base.db2 с 3 по 3 не удалены: файла sp1.dbf, из которого их добавляет шаг "
         "«Перекодировка в UTF8», нет, и сравнить их не с чем." +
             kCopyBack,
         "c1 c2", "c1 c2 p1", "", kSame},
        // A step that does not go on from a killed one refuses and cuts nothing.
        {"second merge killed, another step", PairStep::Other, mark("second", 5, 2), "",
         "c1 c2 s1 s2 s3", "c1 c2 s1", "", "",
         "Шаг «Объединение баз - 2» был прерван. Нажмите «Объединение баз - 2» снова.",
         "c1 c2 s1 s2 s3", "c1 c2 s1", kSame},
        {"first merge killed, the second merge", PairStep::SecondMerge, mark("first", 2, 2), "",
         "c1 c2 s1", "c1 c2", "", "",
         "Шаг «Объединение баз - 1» был прерван. Нажмите «Объединение баз - 1» снова, затем "
         "«Объединение баз - 2».",
         "c1 c2 s1", "c1 c2", kSame},
        {"copy killed, another step", PairStep::Other, "", mark("copy", 2, 2), "c1 c2 p1", "c1 c2",
         "", "",
         "«Перекодировка в UTF8» не завершена: в base.db1 и base.db2 только часть записей "
         "sp1.dbf. Нажмите «Перекодировка в UTF8» снова.",
         "c1 c2 p1", "c1 c2", "", kSame},
        {"second merge's twins past a base2.db2 changed since", PairStep::SecondMerge,
         mark("second", 5, 2), "", "c1 c2 s1 s2 s3", "c1 c2 s1", "", "",
         "После шага «Объединение баз - 1» изменилось число записей в base2.db2: было 3, стало "
         "4. Ничего не изменено.\r\nВерните файлы base2.db1 и base2.db2, из которых шло "
         "объединение, и нажмите «Объединение баз - 2» снова.",
         "c1 c2 s1 s2 s3", "c1 c2 s1", kSame, "", -1, true},
        // Between the merges, and no journal.
        {"between, another step", PairStep::Other, mark("between", 5, 2), "", "c1 c2 s1 s2 s3",
         "c1 c2", "", "",
         "«Объединение баз - 2» не выполнено: документам, добавленным в base.db1 шагом "
         "«Объединение баз - 1», нет пары в base.db2. Нажмите «Объединение баз - 2».\r\nЗаписей "
         "в base.db1: 5, в base.db2: 2.",
         "c1 c2 s1 s2 s3", "c1 c2", kSame},
        {"between after a first merge that took nothing", PairStep::SecondMerge,
         mark("between", 2, 2, SourceTake{3, {{1, 3}}}), "", "c1 c2", "c1 c2", "", "", "", "c1 c2",
         "c1 c2", kSame, "", 0},
        {"between of an earlier build", PairStep::SecondMerge, "between\n5\n2\n", "",
         "c1 c2 s1 s2 s3", "c1 c2", "", "", "", "c1 c2 s1 s2 s3", "c1 c2", kSame, "", 3},
        {"second merge over a pair in step", PairStep::SecondMerge, "", "", "c1 c2", "c1 c2", "",
         "",
         "В base.db1 нет документов, ждущих записей base2.db2: «Объединение баз - 2» уже "
         "выполнено или «Объединение баз - 1» не выполнялось. Ничего не изменено.",
         "c1 c2", "c1 c2"},
        {"no mark, one ahead", PairStep::Other, "", "", "c1 c2 c3", "c1 c2", "", "",
         "Число записей в base.db1 и base.db2 различается.\r\nЗаписей в base.db1: 3, в "
         "base.db2: 2.",
         "c1 c2 c3", "c1 c2"},
        // Marks that no step can have written, or whose bytes changed.
        {"checked journal with a byte changed", PairStep::Other, changed(mark("first", 2, 2)), "",
         "c1 c2 s1", "c1 c2", "", "",
         "Файл base.merge поврежден. Ничего не изменено.\r\n" + help("base.merge"), "c1 c2 s1",
         "c1 c2", kSame},
        {"first merge from a pair out of step", PairStep::Other, "first\n0\n3\n", "", "c1 c2 c3",
         "c1 c2 c3", "", "",
         "Файл base.merge поврежден. Ничего не изменено.\r\n" + help("base.merge"), "c1 c2 c3",
         "c1 c2 c3", kSame},
        {"a merge stage in the copy's mark", PairStep::Copy, "", mark("first", 2, 2), "c1 c2 p1",
         "c1 c2", "", "", "Файл base.copy поврежден. Ничего не изменено.\r\n" + help("base.copy"),
         "c1 c2 p1", "c1 c2", "", kSame},
        {"both marks", PairStep::Copy, mark("first", 2, 2), mark("copy", 2, 2), "c1 c2 s1", "c1 c2",
         "", "",
         "Рядом лежат файлы base.merge и base.copy, а ни один шаг не оставляет их вместе. Ничего "
         "не изменено.\r\nЕсли записи base.db1 и base.db2 верны, удалите оба файла; иначе "
         "восстановите базу из копии.",
         "c1 c2 s1", "c1 c2", kSame, kSame},
    };
    // Each case rebuilds its folder from nothing, so no case sees another case's files or marks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        create::testing::InFolder in(dir);
        std::vector<Row> source, twins, staged;
        // base2.db1 holds s1 to s3, base2.db2 their twins Rs1 to Rs3, and sp1.dbf holds p1 to p3
        // with F54 in code page 1251.
        for (int n = 1; n <= 3; ++n) {
            const std::string id = "s" + std::to_string(n);
            source.push_back({{{"F11", id}, {"F19", "RU"}}});
            twins.push_back({{{"F54R", "R" + id}}});
            staged.push_back({{{"F11", "p" + std::to_string(n)},
                               {"F54", text::utf8ToCp1251("p" + std::to_string(n) + " плуг")}}});
        }
        create::testing::writeTable("base2.db1", collection::kDocumentRecord, source);
        create::testing::writeTable("base2.db2", collection::kUpperCaseRecord, twins);
        create::testing::writeTable("sp1.dbf", collection::kDocumentRecord, staged);
        {
            // Merged documents take their memo from here, which is why a kept "sN" record must
            // read back "picture sN".
            auto t = table::Table::open("base2.db1");
            ASSERT_TRUE(t);
            for (std::uint32_t n = 1; n <= 3; ++n) {
                (*t)->goTo(n);
                ASSERT_TRUE((*t)->setMemo("DRAW", "picture s" + std::to_string(n)));
            }
        }
        // The sources must still be present here, because build and copyRows read them; a case's
        // sources are deleted only afterwards.
        build("base.db1", true, c.documents);
        build("base.db2", false, c.upper);
        // Trailing "p" rows are added by the copier itself once both tables are built.
        copyRows(c.documents, c.upper);
        // Grows base2.db2 to four records after the pair is built, so it no longer matches the
        // three records whose twins the first merge took.
        if (c.twinsGrown) {
            auto t = table::Table::open("base2.db2");
            ASSERT_TRUE(t && (*t)->append());
        }
        // Sources named in removed are deleted only now, after the tables were built from them.
        for (const auto& gone : tokens(c.removed)) fs::remove(gone);
        // Written in binary, so the mark's bytes reach the file exactly as encoded, newlines
        // included.
        if (!c.merge.empty()) std::ofstream("base.merge", std::ios::binary) << c.merge;
        if (!c.copy.empty()) std::ofstream("base.copy", std::ios::binary) << c.copy;
        {
            auto documents = table::Table::open("base.db1");
            auto upper = table::Table::open("base.db2");
            ASSERT_TRUE(documents && upper);
            // Only the second merge is given base2.db2 as a held source. Every other held source
            // stays null, so a roll-back that needs one opens it itself for reading.
            std::unique_ptr<table::Table> subsetUpper;
            if (c.step == PairStep::SecondMerge && fs::exists("base2.db2"))
                subsetUpper = std::move(*table::Table::open("base2.db2"));
            // The check fails only on a table error, so every case, refusals included, expects a
            // result.
            const auto r = create::readyCollectionPair(**documents, **upper, c.step,
                                                       {.subsetUpper = subsetUpper.get()});
            ASSERT_TRUE(r) << r.status().message();
            // The texts come back in code page 1251 and are converted to UTF-8 to compare with the
            // literals.
            EXPECT_EQ(text::cp1251ToUtf8(r->restored), c.restored);
            EXPECT_EQ(text::cp1251ToUtf8(r->refusal), c.refusal);
            // taken() of the take handed on, or -1 when none came back.
            EXPECT_EQ(r->take ? int(r->take->taken()) : -1, c.taken);
        }
        // Each mark must now hold exactly the expected bytes, or be absent when nothing is
        // expected.
        for (const auto& [file, before, after] : {std::tuple{"base.merge", c.merge, c.mergeAfter},
                                                  std::tuple{"base.copy", c.copy, c.copyAfter}}) {
            const std::string expected = after == kSame ? before : after;
            EXPECT_EQ(fs::exists(file), !expected.empty()) << file;
            if (!expected.empty()) {
                EXPECT_EQ(contents(file), expected) << file;
            }
        }
        // The ids, in record order, show which records were cut and that no kept record changed
        // place.
        EXPECT_EQ(ids("base.db1", true), expectedIds(c.documentsAfter, true));
        EXPECT_EQ(ids("base.db2", false), expectedIds(c.upperAfter, false));
        // What is kept reads whole, memos included, and takes new records.
        auto documents = table::Table::open("base.db1");
        ASSERT_TRUE(documents) << documents.status().message();
        // One token per record that should remain, so kept[n - 1] names record n.
        const auto kept = tokens(c.documentsAfter);
        for (std::uint32_t n = 1; n <= (*documents)->recordCount(); ++n) {
            (*documents)->goTo(n);
            EXPECT_EQ(*(*documents)->getMemo("DRAW"), pictureOf(kept[n - 1])) << n;
        }
        // A record appended after the check, with its memo, must read back after reopening. This
        // shows that a cut table still takes new records and memos.
        ASSERT_TRUE((*documents)->append());
        ASSERT_TRUE((*documents)->setMemo("DRAW", "new"));
        // Releases the table before opening the file again, so the reopened table reads back what
        // was written.
        documents->reset();
        auto reopened = table::Table::open("base.db1");
        ASSERT_TRUE(reopened);
        ASSERT_TRUE((*reopened)->goBottom());
        EXPECT_EQ(*(*reopened)->getMemo("DRAW"), "new");
    }
    // Removed once after all cases; each case has already cleared it at its start.
    fs::remove_all(dir);
}

}  // namespace
