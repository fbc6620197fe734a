/*
 * Tests Table against a real file in a temporary folder. Each TableTest case starts from a fresh,
 * empty table with the nine fields of kAll, created in SetUp. The cases check the bytes that
 * creation writes and that every field type reads back after a reopen. They also cover moves under
 * the xBase position rules, deleted-record hiding (a switch that some cases turn on and off
 * again), locate, read-only opens, recovery from records written past the count, whole-record
 * appends with a delayed count, truncation and the work-area registry. Two separate suites cover
 * memo files whose block size is set by their header, and table names that differ only in case.
 */
#include "platform/table/table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/table/create.h"
#include "platform/table/hiding.h"
#include "platform/table/test_support.h"
#include "platform/table/work_areas.h"

namespace table {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// One field of each type, with ABSTRACT wider than 255 so that its width takes both bytes of the
// descriptor. ID is the only auto-increment field. Several tests hard-code the record length 1 +
// 20 + 8200 + 5 + 10 + 1 + 8 + 10 + 4 + 4 = 8263 from this list, so changing it means changing
// them too.
const Structure kAll = {
    {"NAME", FieldType::Character, 20}, {"ABSTRACT", FieldType::Character, 8200},
    {"NV", FieldType::Numeric, 5, 2},   {"COUNT", FieldType::Numeric, 10},
    {"FLAG", FieldType::Logical},       {"WHEN", FieldType::Date},
    {"DRAW", FieldType::Memo},          {"ID", FieldType::Integer, 4, 0, true},
    {"N", FieldType::Integer},
};

// A failed open is recorded as a non-fatal failure with the status message, and gives nullptr
// rather than stopping the test.
std::unique_ptr<Table> openOk(const std::string& path, OpenOptions options = {}) {
    auto opened = Table::open(path, options);
    EXPECT_TRUE(opened.isOk()) << opened.status().message();
    return opened ? std::move(opened.value()) : nullptr;
}

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = dir.file("all.dbf");
        ASSERT_TRUE(createTable(path, kAll).isOk());
    }
    // A table of n records whose NAME is "r1", "r2", ...; `deleted` lists
    // the records marked deleted.
    std::unique_ptr<Table> withRecords(int n, std::initializer_list<int> deleted = {}) {
        // Each append makes the new record current, so the following setString names that record.
        // The deletion marks are set afterwards by number, which leaves the table on the last
        // record listed in `deleted`.
        auto t = openOk(path);
        for (int i = 1; i <= n; ++i) {
            EXPECT_TRUE(t->append().isOk());
            EXPECT_TRUE(t->setString("NAME", "r" + std::to_string(i)).isOk());
        }
        for (int d : deleted) {
            t->goTo(d);
            EXPECT_TRUE(t->setDeleted(true).isOk());
        }
        return t;
    }
    // Calling value() on a failed read aborts the test through the Result, so callers use this
    // helper only where the read must succeed.
    static std::string name(const Table& t) { return t.getTrimmed("NAME").value(); }

    test::CleanState clean;
    TempDir dir;
    std::string path;
};

TEST_F(TableTest, CreateWritesTheHeaderAndAnEmptyMemo) {
    // With 9 fields the header is 32 + 32 * 9 + 2 = 322 bytes and a record is 8263 bytes. An empty
    // table is the header plus the single end-of-file mark byte at offset 322.
    std::string bytes = readFile(path);
    const int fields = int(kAll.size());
    const int headerLength = 32 + 32 * fields + 2;
    const int recordLength = 1 + 20 + 8200 + 5 + 10 + 1 + 8 + 10 + 4 + 4;
    ASSERT_EQ(bytes.size(), std::size_t(headerLength + 1));
    EXPECT_EQ(std::uint8_t(bytes[0]), 0xF5);
    // The header length sits at bytes 8 and 9 and the record length at bytes 10 and 11, low byte
    // first. Bytes 4 to 7 hold the record count, which is zero here.
    EXPECT_EQ(std::uint8_t(bytes[8]) | std::uint8_t(bytes[9]) << 8, headerLength);
    EXPECT_EQ(std::uint8_t(bytes[10]) | std::uint8_t(bytes[11]) << 8, recordLength);
    EXPECT_EQ(std::string(&bytes[4], 4), std::string(4, '\0'));
    // ABSTRACT, 8200 wide: low byte in 16, high byte in 17.
    const char* abstract = &bytes[32 + 32];
    EXPECT_EQ(std::string(abstract, 9), std::string("ABSTRACT\0", 9));
    EXPECT_EQ(abstract[11], 'C');
    EXPECT_EQ(std::uint8_t(abstract[16]), 8200 % 256);
    EXPECT_EQ(std::uint8_t(abstract[17]), 8200 / 256);
    const char* nv = &bytes[32 + 64];
    EXPECT_EQ(std::uint8_t(nv[16]), 5);
    EXPECT_EQ(std::uint8_t(nv[17]), 2);
    // The descriptors end with a terminator byte and one byte after it, and the end-of-file mark
    // follows at once because there are no records.
    EXPECT_EQ(bytes[headerLength - 2], '\x0D');
    EXPECT_EQ(bytes[headerLength - 1], '\0');
    EXPECT_EQ(bytes[headerLength], '\x1A');

    std::string memo = readFile(dir.file("all.fpt"));
    ASSERT_EQ(memo.size(), 512u);
    EXPECT_EQ(memo.substr(0, 8), std::string("\0\0\0\x08\0\0\0\x40", 8));
}

TEST_F(TableTest, EveryFieldTypeRoundTrips) {
    std::string abstract(8200, 'x');
    abstract[0] = 'A';
    abstract[8199] = 'Z';
    // The memo value holds a zero byte and the end-of-file mark byte in its first nine bytes, so
    // it must be stored and returned as raw bytes rather than as text.
    std::string picture("GIF89a\0\x1A\xFF", 9);
    picture += std::string(5000, '\x01');
    {
        auto t = openOk(path);
        ASSERT_TRUE(t->append().isOk());
        EXPECT_TRUE(t->setString("name", "\xCF\xE0\xF2\xE5\xED\xF2").isOk());  // 1251 bytes
        EXPECT_TRUE(t->setString("ABSTRACT", abstract).isOk());
        EXPECT_TRUE(t->setNumber("NV", 1.56).isOk());
        EXPECT_TRUE(t->setNumber("COUNT", -42).isOk());
        EXPECT_TRUE(t->setLogical("FLAG", true).isOk());
        EXPECT_TRUE(t->setDate("WHEN", {2024, 2, 29}).isOk());
        EXPECT_TRUE(t->setMemo("DRAW", picture).isOk());
        EXPECT_TRUE(t->setInteger("N", -7).isOk());
    }
    // Reopening shared and read-only proves that the values come from the files, not from anything
    // the writing open kept in memory.
    auto t = openOk(path, {Share::Shared, Access::ReadOnly});
    ASSERT_EQ(t->recordCount(), 1u);
    EXPECT_EQ(t->getTrimmed("Name").value(), "\xCF\xE0\xF2\xE5\xED\xF2");
    EXPECT_EQ(t->getString("NAME").value(), "\xCF\xE0\xF2\xE5\xED\xF2" + std::string(14, ' '));
    EXPECT_EQ(t->getString("ABSTRACT").value(), abstract);
    EXPECT_DOUBLE_EQ(t->getNumber("NV").value(), 1.56);
    // The raw reads show the stored forms: a number right-aligned to the width with its decimals,
    // a date as eight digits, and a memo field as its block number right-aligned in ten
    // characters.
    EXPECT_EQ(t->getString("NV").value(), " 1.56");
    EXPECT_DOUBLE_EQ(t->getNumber("COUNT").value(), -42);
    EXPECT_TRUE(t->getLogical("FLAG").value());
    EXPECT_EQ(t->getDate("WHEN").value(), (Date{2024, 2, 29}));
    EXPECT_EQ(t->getString("WHEN").value(), "20240229");
    EXPECT_EQ(t->getMemo("DRAW").value(), picture);
    EXPECT_EQ(t->getString("DRAW").value(), "         8");
    // ID was never written, so the 1 comes from the auto-increment counter that append() filled
    // in.
    EXPECT_EQ(t->getInteger("ID").value(), 1);
    EXPECT_EQ(t->getInteger("N").value(), -7);
}

TEST_F(TableTest, NewRecordIsBlankAndAutoIncrementCounts) {
    auto t = openOk(path);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(t->append().isOk());
    EXPECT_EQ(t->recNo(), 3u);
    // Three appends give IDs 1, 2 and 3, and the table stands on the last one.
    EXPECT_EQ(t->getInteger("ID").value(), 3);
    EXPECT_EQ(t->getString("NAME").value(), std::string(20, ' '));
    EXPECT_EQ(t->getTrimmed("NAME").value(), "");
    EXPECT_EQ(t->getNumber("NV").value(), 0);
    EXPECT_FALSE(t->getLogical("FLAG").value());
    EXPECT_TRUE(t->getDate("WHEN").value().blank());
    EXPECT_EQ(t->getMemo("DRAW").value(), "");
    EXPECT_EQ(t->getString("DRAW").value(), std::string(10, ' '));
    EXPECT_EQ(t->getInteger("N").value(), 0);
    EXPECT_FALSE(t->deleted().value());
    t.reset();
    // The counter lives in the header: a later open goes on from it.
    t = openOk(path);
    ASSERT_TRUE(t->append().isOk());
    EXPECT_EQ(t->getInteger("ID").value(), 4);
}

TEST_F(TableTest, TextIsCutAtTheWidthAndMemoCanBeCleared) {
    auto t = openOk(path);
    ASSERT_TRUE(t->append().isOk());
    // Thirty characters are cut to the field's width of 20.
    ASSERT_TRUE(t->setString("NAME", std::string(30, 'q')).isOk());
    EXPECT_EQ(t->getString("NAME").value(), std::string(20, 'q'));
    ASSERT_TRUE(t->setMemo("DRAW", "first value").isOk());
    // A longer second value must replace the first rather than be appended to it. Clearing the
    // memo afterwards blanks the block reference, which leaves ten blanks in the field.
    ASSERT_TRUE(t->setMemo("DRAW", "second, longer value than the first").isOk());
    EXPECT_EQ(t->getMemo("DRAW").value(), "second, longer value than the first");
    ASSERT_TRUE(t->setMemo("DRAW", "").isOk());
    EXPECT_EQ(t->getString("DRAW").value(), std::string(10, ' '));
    EXPECT_EQ(t->getMemo("DRAW").value(), "");
}

TEST_F(TableTest, AdjacentFieldsAreReadInOneGo) {
    auto t = withRecords(1);
    ASSERT_TRUE(t->setString("ABSTRACT", "text").isOk());
    ASSERT_TRUE(t->setNumber("NV", 1.56).isOk());
    std::string run, name, abstract, nv;
    // Fields 0 to 2 are NAME, ABSTRACT and NV, which lie next to each other in the record, so the
    // single read must equal the three single-field reads joined.
    ASSERT_TRUE(t->readFields(0, 2, run).isOk());
    ASSERT_TRUE(t->readRaw(0, name).isOk() && t->readRaw(1, abstract).isOk() &&
                t->readRaw(2, nv).isOk());
    EXPECT_EQ(run, name + abstract + nv);
    // With one record, goTo(2) is end of file, where reads give blanks as wide as the fields: 20 +
    // 8200.
    t->goTo(2);  // end of file: blanks
    ASSERT_TRUE(t->readFields(0, 1, run).isOk());
    EXPECT_EQ(run, std::string(20 + 8200, ' '));
    // A run whose first field comes after its last, and a run that reaches past the last field
    // index (8), are both refused.
    EXPECT_EQ(t->readFields(2, 1, run).code(), StatusCode::InvalidArgument);
    EXPECT_EQ(t->readFields(0, 9, run).code(), StatusCode::InvalidArgument);
}

// More records than one call reads, out of order and twice, and numbers
// outside the table: each record's bytes as readFields gives them.
TEST_F(TableTest, FieldsOfManyRecordsAreReadAtOnce) {
    auto t = withRecords(150);
    for (std::uint32_t n : {2u, 77u, 150u}) {
        t->goTo(n);
        ASSERT_TRUE(t->setString("ABSTRACT", "text of " + std::to_string(n)).isOk());
    }
    // The list holds 0 and 151, which lie outside 1..150 and read as blanks, and 77 twice. The
    // descending loop adds 150 more numbers, for 155 in all and in no order the reader could rely
    // on.
    std::vector<std::uint32_t> records = {77, 0, 2, 151, 77};
    for (std::uint32_t n = 150; n >= 1; --n) records.push_back(n);
    t->goTo(5);
    std::string all, one;
    // `read` starts at a value that cannot be right, so the check below shows that the call set
    // it.
    std::size_t read = 99;
    ASSERT_TRUE(t->readFieldsOf(records, 0, 1, all, read).isOk());
    EXPECT_EQ(read, records.size());
    // The bulk read must leave the position where it was.
    EXPECT_EQ(t->recNo(), 5u);
    const std::size_t width = 20 + 8200;
    ASSERT_EQ(all.size(), records.size() * width);
    for (std::size_t k = 0; k < records.size(); ++k) {
        t->goTo(records[k]);
        ASSERT_TRUE(t->readFields(0, 1, one).isOk());
        EXPECT_EQ(all.substr(k * width, width), one) << records[k];
    }
    EXPECT_EQ(t->readFieldsOf(records, 1, 0, all, read).code(), StatusCode::InvalidArgument);
    EXPECT_EQ(t->readFieldsOf(records, 0, 9, all, read).code(), StatusCode::InvalidArgument);

    // Runs of fields apart from each other, a record's runs side by side; the
    // same after the system was told that reads jump about.
    t->adviseScatteredReads();
    // Each record gives NV and COUNT first, then NAME, in the order the runs are listed rather
    // than the order of the fields: 5 + 10 + 20 = 35 bytes per record.
    const Table::FieldRun runs[] = {{2, 3}, {0, 0}};
    ASSERT_TRUE(t->readFieldsOf(records, runs, all, read).isOk());
    const std::size_t both = 5 + 10 + 20;
    ASSERT_EQ(all.size(), records.size() * both);
    for (std::size_t k = 0; k < records.size(); ++k) {
        std::string name;
        t->goTo(records[k]);
        ASSERT_TRUE(t->readFields(2, 3, one).isOk() && t->readRaw(0, name).isOk());
        EXPECT_EQ(all.substr(k * both, both), one + name) << records[k];
    }
    // One bad run among good ones fails the whole call.
    const Table::FieldRun wrong[] = {{0, 0}, {3, 2}};
    EXPECT_EQ(t->readFieldsOf(records, wrong, all, read).code(), StatusCode::InvalidArgument);

    // The file cut inside record 101 behind the open's back: the records
    // before the first that lies beyond are read, and that one fails.
    const std::uintmax_t size = std::filesystem::file_size(path);
    const std::size_t record = t->blankRecord().size();
    // The file held header + 150 records + 1 end mark. Cutting it to size - 1 - 50 * record + 10
    // leaves header + 100 whole records plus 10 bytes of record 101. Records 5 and 100 are read in
    // full, record 120 lies wholly beyond the cut and fails with Corrupt, and record 7 after it is
    // never reached, so `read` is 2.
    ASSERT_EQ(::truncate(path.c_str(), off_t(size - 1 - 50 * record + 10)), 0);
    const std::uint32_t cut[] = {5, 100, 120, 7};
    EXPECT_EQ(t->readFieldsOf(cut, 0, 0, all, read).code(), StatusCode::Corrupt);
    EXPECT_EQ(read, 2u);
    // The second 20-byte slot is record 100's NAME, which shows that the records read before the
    // failure are kept in `out`.
    EXPECT_EQ(all.substr(20, 20), one.assign("r100").append(16, ' '));
    EXPECT_EQ(t->readFieldsOf(cut, runs, all, read).code(), StatusCode::Corrupt);
    EXPECT_EQ(read, 2u);
}

TEST_F(TableTest, NumbersAreRightAlignedWithTheirDecimals) {
    struct Case {
        const char* field;
        double value;
        // A null `stored` marks a value that must fail and leave the field's previous bytes as
        // they were.
        const char* stored;  // nullptr: does not fit
    } cases[] = {
        {"NV", 1.56, " 1.56"},
        {"NV", 0, " 0.00"},
        {"NV", 99.99, "99.99"},
        {"NV", 1.005, " 1.00"},
        {"NV", -1.5, "-1.50"},
        {"NV", 100, nullptr},
        {"COUNT", 1230, "      1230"},
        {"COUNT", -0.0, "         0"},
        {"COUNT", 12345678901.0, nullptr},
    };
    auto t = openOk(path);
    ASSERT_TRUE(t->append().isOk());
    for (const Case& c : cases) {
        ASSERT_TRUE(t->setString("NAME", "").isOk());
        // The bytes are taken before each write so that a refused write can be checked as leaving
        // the field unchanged.
        std::string before = t->getString(c.field).value();
        Status st = t->setNumber(c.field, c.value);
        if (c.stored) {
            EXPECT_TRUE(st.isOk()) << c.value;
            EXPECT_EQ(t->getString(c.field).value(), c.stored) << c.value;
        } else {
            EXPECT_EQ(st.code(), StatusCode::InvalidArgument) << c.value;
            EXPECT_EQ(t->getString(c.field).value(), before) << c.value;
        }
    }
}

TEST_F(TableTest, FieldsAreFoundWithoutRegardToCaseAndTypesAreChecked) {
    auto t = openOk(path);
    ASSERT_TRUE(t->append().isOk());
    // The name is matched in any case. ABSTRACT is index 1, and an unknown name gives -1 here but
    // InvalidArgument from the getters and setters.
    EXPECT_EQ(t->fieldIndex("abstract"), 1);
    EXPECT_EQ(t->fieldIndex("NOPE"), -1);
    EXPECT_EQ(t->getString("NOPE").status().code(), StatusCode::InvalidArgument);
    EXPECT_EQ(t->getNumber("NAME").status().code(), StatusCode::InvalidArgument);
    EXPECT_EQ(t->setLogical("NV", true).code(), StatusCode::InvalidArgument);
    // 29 February 2023 is not a real date, whereas 2024 in the round-trip test is a leap year.
    EXPECT_EQ(t->setDate("WHEN", {2023, 2, 29}).code(), StatusCode::InvalidArgument);
}

TEST_F(TableTest, ConsecutiveFieldsAreReadInOneAndEachOpenHasItsOwnId) {
    auto t = withRecords(2);
    t->goTo(2);
    ASSERT_TRUE(t->setString("ABSTRACT", "text").isOk());
    ASSERT_TRUE(t->setNumber("NV", 1.5).isOk());
    std::string name, abstract, nv, span;
    ASSERT_TRUE(t->readRaw(0, name).isOk());
    ASSERT_TRUE(t->readRaw(1, abstract).isOk());
    ASSERT_TRUE(t->readRaw(2, nv).isOk());
    ASSERT_TRUE(t->readFields(0, 2, span).isOk());
    EXPECT_EQ(span, name + abstract + nv);
    // With two records, goTo(3) is end of file.
    t->goTo(3);  // end of file: blanks, as readRaw gives them
    ASSERT_TRUE(t->readFields(1, 2, span).isOk());
    EXPECT_EQ(span, std::string(8200 + 5, ' '));
    EXPECT_EQ(t->readFields(2, 1, span).code(), StatusCode::InvalidArgument);
    EXPECT_EQ(t->readFields(0, 9, span).code(), StatusCode::InvalidArgument);

    // The id is taken before the close, and a new open of the same file in the same process must
    // get a different one.
    const std::uint64_t first = t->openId();
    t.reset();
    EXPECT_NE(openOk(path)->openId(), first);
}

TEST_F(TableTest, StructureIsReadBack) {
    auto t = openOk(path, {Share::Shared, Access::ReadOnly});
    // The structure comes back from the header as written, including the ten-byte width of the
    // memo field and the auto-increment flag.
    const Structure& s = t->structure();
    ASSERT_EQ(s.size(), kAll.size());
    EXPECT_EQ(s[1].name, "ABSTRACT");
    EXPECT_EQ(s[1].width, 8200);
    EXPECT_EQ(s[1].decimals, 0);
    EXPECT_EQ(s[2].width, 5);
    EXPECT_EQ(s[2].decimals, 2);
    EXPECT_EQ(s[6].type, FieldType::Memo);
    EXPECT_EQ(s[6].width, 10);
    EXPECT_TRUE(s[7].autoIncrement);
    EXPECT_FALSE(s[8].autoIncrement);
}

TEST_F(TableTest, CreateRefusesBadStructures) {
    struct Case {
        Structure fields;
    } cases[] = {
        {{}},
        {{{"", FieldType::Character, 5}}},
        {{{"ELEVENCHARS", FieldType::Character, 5}}},
        {{{"A B", FieldType::Character, 5}}},
        {{{"A", FieldType::Character, 0}}},
        {{{"A", FieldType::Character, 65535}}},
        {{{"A", FieldType::Character, 40000}, {"B", FieldType::Character, 30000}}},
        {{{"A", FieldType::Numeric, 5, 4}}},
        {{{"A", FieldType::Logical, 2}}},
        {{{"A", FieldType::Character, 5, 0, true}}},
        {{{"A", FieldType::Character, 5}, {"a", FieldType::Numeric, 5}}},
    };
    for (const Case& c : cases) {
        Status st = createTable(dir.file("bad.dbf"), c.fields);
        EXPECT_EQ(st.code(), StatusCode::InvalidArgument) << st.message();
    }
    // No refused structure may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.dbf")));
    // 65534 plus the mark byte is 65535, the largest length the 16-bit header field holds.
    EXPECT_TRUE(createTable(dir.file("wide.dbf"), {{{"A", FieldType::Character, 65534}}}).isOk());
}

TEST_F(TableTest, CreatingOverATableLeavesItEmpty) {
    // The reset closes the table so that the next open, and later createTable, are not refused as
    // sharing violations.
    withRecords(3).reset();
    {
        auto t = openOk(path);
        ASSERT_TRUE(t->setMemo("DRAW", std::string(1000, 'm')).isOk());
    }
    ASSERT_TRUE(createTable(path, kAll).isOk());
    auto t = openOk(path);
    EXPECT_EQ(t->recordCount(), 0u);
    // The memo holds a 1000-byte value before createTable runs, and must shrink back to its empty
    // 512 bytes.
    EXPECT_EQ(readFile(dir.file("all.fpt")).size(), 512u);
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST_F(TableTest, CreateRefusesATableHeldOpen) {
    auto t = openOk(path);
    // The exclusive open held by `t` makes createTable fail rather than overwrite the file.
    EXPECT_EQ(createTable(path, kAll).code(), StatusCode::SharingViolation);
}

TEST_F(TableTest, MemoPathReplacesTheExtension) {
    // Only the extension of the last path part is replaced, so the dot in "a.b" is left alone. A
    // name with no extension gets ".fpt" added.
    EXPECT_EQ(memoPathFor("base.db1"), "base.fpt");
    EXPECT_EQ(memoPathFor("/a.b/sp1.dbf"), "/a.b/sp1.fpt");
    EXPECT_EQ(memoPathFor("/a.b/x"), "/a.b/x.fpt");
}

TEST_F(TableTest, EmptyTableIsAtBothEnds) {
    auto t = openOk(path);
    // With no records, recNo() 1 is recordCount() + 1, which is end of file. goTop() then finds no
    // record and sets bof() as well.
    EXPECT_TRUE(t->eof());
    ASSERT_TRUE(t->goTop().isOk());
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 1u);
    EXPECT_EQ(t->getTrimmed("NAME").value(), "");
    EXPECT_EQ(t->setString("NAME", "x").code(), StatusCode::NoRecord);
}

TEST_F(TableTest, MovesFollowRecordNumbers) {
    auto t = withRecords(3);
    ASSERT_TRUE(t->goTop().isOk());
    EXPECT_EQ(name(*t), "r1");
    ASSERT_TRUE(t->skip().isOk());
    EXPECT_EQ(name(*t), "r2");
    // From record 2, skipping 2 passes the last record and lands on 4, which is end of file for
    // three records.
    ASSERT_TRUE(t->skip(2).isOk());
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->recNo(), 4u);
    ASSERT_TRUE(t->skip(-1).isOk());
    EXPECT_EQ(name(*t), "r3");
    // Skipping back from record 3 by five stops on record 1 with bof() set.
    ASSERT_TRUE(t->skip(-5).isOk());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 1u);
    ASSERT_TRUE(t->goBottom().isOk());
    EXPECT_EQ(t->recNo(), 3u);
    t->goTo(2);
    EXPECT_EQ(name(*t), "r2");
    t->goTo(9);
    EXPECT_TRUE(t->eof());
    // Record number 0 is outside 1..recordCount() just as 9 is, and both lead to end of file.
    t->goTo(0);
    EXPECT_TRUE(t->eof());
}

TEST_F(TableTest, HidingPassesOverDeletedRecordsButNotByNumber) {
    // Records 1, 3 and 5 are deleted, so with hiding on only r2 and r4 remain visible.
    auto t = withRecords(5, {1, 3, 5});
    ASSERT_TRUE(t->goTop().isOk());
    EXPECT_EQ(name(*t), "r1");  // hiding is off at start

    // The hiding switch is shared by every open, not tied to this table, so it is turned off again
    // at the end of the test.
    setDeletedHidden(true);
    ASSERT_TRUE(t->goTop().isOk());
    EXPECT_EQ(name(*t), "r2");
    ASSERT_TRUE(t->skip().isOk());
    EXPECT_EQ(name(*t), "r4");
    ASSERT_TRUE(t->skip().isOk());
    EXPECT_TRUE(t->eof());
    ASSERT_TRUE(t->goBottom().isOk());
    EXPECT_EQ(name(*t), "r4");
    ASSERT_TRUE(t->skip(-1).isOk());
    EXPECT_EQ(name(*t), "r2");
    ASSERT_TRUE(t->skip(-1).isOk());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(name(*t), "r2");
    t->goTo(3);
    EXPECT_EQ(name(*t), "r3");
    EXPECT_TRUE(t->deleted().value());
    t.reset();
    // Hiding is still on, so the fresh open's goTop() passes over the deleted record 1.
    t = openOk(path);  // an open goes to the top too
    EXPECT_EQ(name(*t), "r2");

    for (int n : {2, 4}) {
        t->goTo(n);
        ASSERT_TRUE(t->setDeleted(true).isOk());
    }
    // Once 2 and 4 are deleted too, every record is hidden and goTop() finds none.
    ASSERT_TRUE(t->goTop().isOk());
    EXPECT_TRUE(t->eof());
    setDeletedHidden(false);
    t->goTo(2);
    ASSERT_TRUE(t->setDeleted(false).isOk());
    EXPECT_FALSE(t->deleted().value());
}

TEST_F(TableTest, LocateFindsAndContinues) {
    // FLAG is set on records 2, 4 and 5, and record 4 is deleted. Without hiding, the search finds
    // 2, then 4, then 5, then nothing.
    auto t = withRecords(6, {4});
    for (int n : {2, 4, 5}) {
        t->goTo(n);
        ASSERT_TRUE(t->setLogical("FLAG", true).isOk());
    }
    auto flagged = [](const Table& x) { return x.getLogical("FLAG").value(); };
    ASSERT_TRUE(t->locate(flagged).isOk());
    EXPECT_TRUE(t->found());
    EXPECT_EQ(t->recNo(), 2u);
    ASSERT_TRUE(t->continueLocate().isOk());
    EXPECT_EQ(t->recNo(), 4u);
    ASSERT_TRUE(t->continueLocate().isOk());
    EXPECT_EQ(t->recNo(), 5u);
    ASSERT_TRUE(t->continueLocate().isOk());
    EXPECT_FALSE(t->found());
    EXPECT_TRUE(t->eof());

    setDeletedHidden(true);
    // With hiding on, locate stops on 2 and continuing passes over the deleted 4 to reach 5.
    ASSERT_TRUE(t->locate(flagged).isOk());
    ASSERT_TRUE(t->continueLocate().isOk());
    EXPECT_EQ(t->recNo(), 5u);
    ASSERT_TRUE(t->locate([](const Table&) { return false; }).isOk());
    EXPECT_FALSE(t->found());
    EXPECT_TRUE(t->eof());
}

TEST_F(TableTest, ReadOnlyOpenRefusesWrites) {
    withRecords(1).reset();
    auto t = openOk(path, {Share::Exclusive, Access::ReadOnly});
    // Every kind of write, including pack, is refused with ReadOnly rather than by a failing file
    // operation, and reads still work.
    EXPECT_EQ(t->append().code(), StatusCode::ReadOnly);
    EXPECT_EQ(t->setString("NAME", "x").code(), StatusCode::ReadOnly);
    EXPECT_EQ(t->setDeleted(true).code(), StatusCode::ReadOnly);
    EXPECT_EQ(t->pack().code(), StatusCode::ReadOnly);
    EXPECT_EQ(name(*t), "r1");
}

TEST_F(TableTest, ReadOnlyOpenWorksOnAReadOnlyFile) {
    withRecords(2).reset();
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read);
    fs::permissions(dir.file("all.fpt"), fs::perms::owner_read);
    // The folder is made read-only as well, so nothing can be created beside the table.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    auto t = openOk(path, {Share::Exclusive, Access::ReadOnly});
    ASSERT_TRUE(t->goBottom().isOk());
    EXPECT_EQ(name(*t), "r2");
    // Root ignores the permission bits, so the read-write open is expected to fail only for other
    // users.
    if (::geteuid() != 0) {
        EXPECT_EQ(Table::open(path).status().code(), StatusCode::IoError);
    }
}

TEST_F(TableTest, ARecordWrittenBeforeItsCountIsIgnoredAndReused) {
    withRecords(2).reset();
    // A crash between the record and the header leaves a record past the count.
    const std::size_t header = 32 + 32 * kAll.size() + 2;
    const std::size_t length = 1 + 20 + 8200 + 5 + 10 + 1 + 8 + 10 + 4 + 4;
    std::string bytes = readFile(path);
    ASSERT_EQ(bytes.size(), header + 2 * length + 1);
    std::string orphan = bytes.substr(header + length, length);
    writeFile(path, bytes.substr(0, bytes.size() - 1) + orphan + "\x1A");
    auto t = openOk(path);
    // The header's count of 2 wins over the file's length.
    EXPECT_EQ(t->recordCount(), 2u);
    ASSERT_TRUE(t->append().isOk());
    // The append writes over the orphan, so its NAME is blank rather than the copied "r2", and the
    // file grows by one record only.
    EXPECT_EQ(t->getTrimmed("NAME").value(), "");
    EXPECT_EQ(readFile(path).size(), header + 3 * length + 1);
}

TEST_F(TableTest, AWholeRecordIsAppendedAndItsCountCanWait) {
    const std::size_t length = 1 + 20 + 8200 + 5 + 10 + 1 + 8 + 10 + 4 + 4;
    auto t = openOk(path);
    ASSERT_TRUE(t->append().isOk());  // ID 1
    std::string record(length, ' ');
    // NAME occupies bytes 1 to 20 and N the last four bytes. ID lies just before N and keeps
    // whatever the given bytes hold.
    record.replace(1, 4, "abcd");
    record.replace(length - 4, 4, std::string("\x07\0\0\0", 4));  // N
    ASSERT_TRUE(t->appendRecord(record, CountWrite::Later).isOk());
    EXPECT_EQ(t->recordCount(), 2u);
    EXPECT_EQ(t->getTrimmed("NAME").value(), "abcd");
    EXPECT_EQ(t->getInteger("ID").value(), 2);  // the counter, not the given bytes
    EXPECT_EQ(t->getInteger("N").value(), 7);
    // Read back whole: as given, but for the counter.
    std::string back;
    ASSERT_TRUE(t->readRecord(back).isOk());
    // Only the last 8 bytes, ID and N, are left out of the comparison, because the counter
    // replaces ID.
    EXPECT_EQ(back.substr(0, length - 8), record.substr(0, length - 8));
    t->goTo(3);
    ASSERT_TRUE(t->readRecord(back).isOk());
    EXPECT_EQ(back.substr(0, length - 8), std::string(length - 8, ' '));  // end of file
    t->goTo(2);
    EXPECT_TRUE(t->countPending());
    // Until the count is written another reader of the file sees one record.
    EXPECT_EQ(readFile(path)[4], 1);
    ASSERT_TRUE(t->writeCount().isOk());
    EXPECT_EQ(readFile(path)[4], 2);
    EXPECT_FALSE(t->countPending());
    // The close writes a count still pending.
    ASSERT_TRUE(t->appendRecord(record, CountWrite::Later).isOk());
    // Closing with a count still pending writes it, so the reopen sees 3.
    t.reset();
    t = openOk(path);
    EXPECT_EQ(t->recordCount(), 3u);
    t->goTo(3);
    EXPECT_EQ(t->getInteger("ID").value(), 3);
    // A record one byte short is refused, and the count does not move.
    EXPECT_EQ(t->appendRecord(record.substr(1)).code(), StatusCode::InvalidArgument);
    EXPECT_EQ(t->recordCount(), 3u);
    t.reset();
    t = openOk(path, {.share = Share::Shared});
    // A delayed count is for exclusive opens only. On a shared open the same record with the
    // default CountWrite::Now is accepted.
    EXPECT_EQ(t->appendRecord(record, CountWrite::Later).code(), StatusCode::InvalidArgument);
    ASSERT_TRUE(t->appendRecord(record).isOk());
    EXPECT_EQ(t->recordCount(), 4u);
}

TEST_F(TableTest, TruncateDropsTheLastRecordsForGood) {
    const std::size_t header = 32 + 32 * kAll.size() + 2;
    const std::size_t length = 1 + 20 + 8200 + 5 + 10 + 1 + 8 + 10 + 4 + 4;
    auto t = withRecords(3);
    // With three records, keeping 4 is more than there are.
    EXPECT_EQ(t->truncate(4).code(), StatusCode::InvalidArgument);
    ASSERT_TRUE(t->truncate(1).isOk());
    EXPECT_EQ(t->recordCount(), 1u);
    EXPECT_EQ(t->recNo(), 1u);
    // The next append takes the place of the first dropped record.
    ASSERT_TRUE(t->append().isOk());
    EXPECT_EQ(t->recNo(), 2u);
    EXPECT_EQ(name(*t), "");
    t.reset();
    const std::string bytes = readFile(path);
    // Two records on disk, a header count of 2, and the end mark as the last byte.
    EXPECT_EQ(bytes.size(), header + 2 * length + 1);
    EXPECT_EQ(bytes[4], 2);
    EXPECT_EQ(bytes.back(), '\x1A');
    t = openOk(path, {.access = Access::ReadOnly});
    EXPECT_EQ(t->truncate(0).code(), StatusCode::ReadOnly);
    t.reset();
    // Truncation also needs an exclusive open, and a shared one is refused with InvalidArgument
    // rather than ReadOnly.
    t = openOk(path, {.share = Share::Shared});
    EXPECT_EQ(t->truncate(0).code(), StatusCode::InvalidArgument);
}

TEST_F(TableTest, WorkAreasHoldTablesByNumberAndAlias) {
    withRecords(2).reset();
    std::string second = dir.file("second.dbf");
    ASSERT_TRUE(createTable(second, {{{"F71R", FieldType::Character, 1000}}}).isOk());
    // The registry is one instance for the whole process, so the test closes every area at the
    // end.
    WorkAreas& areas = WorkAreas::instance();
    ASSERT_TRUE(areas.use(1, path, "MAINBASE").isOk());
    ASSERT_TRUE(areas.use(2, second, "RUSBASE").isOk());
    // Using area 2 also selects it.
    EXPECT_EQ(areas.selected(), 2);
    EXPECT_EQ(areas.current(), areas.at(2));
    // Aliases are matched in any case.
    EXPECT_EQ(areas.byAlias("mainbase"), areas.at(1));
    EXPECT_EQ(areas.areaOf("RusBase"), 2);
    EXPECT_EQ(areas.aliasOf(1), "MAINBASE");
    EXPECT_EQ(areas.byAlias("NONE"), nullptr);
    areas.select(1);
    EXPECT_EQ(areas.current()->recordCount(), 2u);

    // Opening into a used area closes what was there, also when the open fails.
    ASSERT_EQ(areas.use(2, dir.file("missing.dbf"), "X").code(), StatusCode::NotFound);
    EXPECT_EQ(areas.at(2), nullptr);
    EXPECT_EQ(areas.selected(), 2);
    ASSERT_TRUE(areas.use(2, second, "RUSBASE").isOk());
    areas.close(2);
    EXPECT_EQ(areas.at(2), nullptr);
    // An exclusive open of the file succeeds only when no other open holds it, which shows that
    // the area closed its table.
    EXPECT_TRUE(Table::open(second).isOk());  // closed for real
    areas.closeAll();
    EXPECT_EQ(areas.at(1), nullptr);
    EXPECT_TRUE(Table::open(path).isOk());
}

}  // namespace
}  // namespace table

namespace table {
namespace {

TEST(MemoBlockSize, ReadersTakeTheBlockSizeFromTheHeader) {
    test::CleanState clean;
    TempDir dir;
    const std::string path = dir.file("sp1.dbf");
    ASSERT_TRUE(createTable(path, Structure{{"DRAW", FieldType::Memo}}).isOk());
    {
        auto t = openOk(path);
        ASSERT_TRUE(t->append().isOk());
    }
    // A memo file of 512-byte blocks, as other FoxPro writers make them.
    std::string memo(1024, '\0');
    // The memo's header and one stored value are written by hand, as the comment above describes.
    // No open of this code made them.
    memo.replace(0, 8, std::string("\0\0\0\x02\0\0\x02\0", 8));
    memo.replace(512, 13, std::string("\0\0\0\x01\0\0\0\x05hello", 13));
    writeFile(dir.file("sp1.fpt"), memo);
    std::string table = readFile(path);
    // Record 1's DRAW field starts after the 32-byte header, one 32-byte descriptor, the two
    // terminator bytes and the mark byte, which is offset 67. It is pointed at block 1, where
    // "hello" was written.
    table.replace(32 + 32 + 2 + 1, 10, "         1");
    writeFile(path, table);

    auto t = openOk(path);
    EXPECT_EQ(t->getMemo("DRAW").value(), "hello");
    ASSERT_TRUE(t->setMemo("DRAW", "next").isOk());
    // The new value goes into the next free block, 2, and the memo file grows to three blocks of
    // the header's size: 3 * 512 = 1536 bytes.
    EXPECT_EQ(t->getString("DRAW").value(), "         2");
    EXPECT_EQ(t->getMemo("DRAW").value(), "next");
    EXPECT_EQ(readFile(dir.file("sp1.fpt")).size(), 1536u);
}

}  // namespace
}  // namespace table

namespace table {
namespace {

// Names are not case-sensitive: an existing table is found and replaced under
// any spelling, and a new one is created in lower case.
TEST(TableNames, FoundAndReplacedWithoutRegardToCase) {
    test::CleanState clean;
    test::TempDir dir;
    const Structure fields = {{"NAME", FieldType::Character, 10}, {"DRAW", FieldType::Memo}};
    // The name is given in upper case, but the files are checked for in lower case, with the memo
    // named after the table.
    ASSERT_TRUE(createTable(dir.file("BASE.DB1"), fields).isOk());
    EXPECT_TRUE(std::filesystem::exists(dir.file("base.db1")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("base.fpt")));

    // Mixed-case names on disk must still be found under another spelling, both for the table and
    // for its memo.
    std::filesystem::rename(dir.file("base.db1"), dir.file("Base.DB1"));
    std::filesystem::rename(dir.file("base.fpt"), dir.file("BASE.FPT"));
    {
        auto t = openOk(dir.file("base.db1"));
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->append().isOk());
        ASSERT_TRUE(t->setMemo("DRAW", "picture").isOk());
    }
    auto again = openOk(dir.file("BASE.db1"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->recordCount(), 1u);
    EXPECT_EQ(again->getMemo("DRAW").value(), "picture");
    again.reset();

    // Creating under a lower-case name while the files are named "Base.DB1" and "BASE.FPT" must
    // replace those two, so the folder still holds exactly two files.
    ASSERT_TRUE(createTable(dir.file("base.db1"), fields).isOk());
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 2);  // Base.DB1 and BASE.FPT replaced, not doubled
    // The spelling on disk now reaches the new empty table.
    EXPECT_EQ(openOk(dir.file("Base.DB1"))->recordCount(), 0u);
}

}  // namespace
}  // namespace table
