#include <gtest/gtest.h>

#include "platform/table/create.h"
#include "platform/table/rewrite_hook.h"
#include "platform/table/table.h"
#include "platform/table/test_support.h"

namespace table {
namespace {

using test::readFile;
using test::TempDir;

const Structure kDoc = {
    {"F11", FieldType::Character, 12},
    {"F57", FieldType::Character, 8200},
    {"DRAW", FieldType::Memo},
};

class PackTest : public ::testing::Test {
  protected:
    // Records "1".."5", each with a memo of its own; 2 and 4 marked deleted.
    void SetUp() override {
        path = dir.file("base.db1");
        ASSERT_TRUE(createTable(path, kDoc).isOk());
        auto t = Table::open(path);
        ASSERT_TRUE(t.isOk());
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE((*t)->append().isOk());
            ASSERT_TRUE((*t)->setString("F11", std::to_string(i)).isOk());
            ASSERT_TRUE((*t)->setMemo("DRAW", memoOf(i)).isOk());
            if (i % 2 == 0) {
                ASSERT_TRUE((*t)->setDeleted(true).isOk());
            }
        }
    }
    static std::string memoOf(int i) { return std::string(100 * i, char('a' + i)); }

    // The F11 values of every record, each checked against its memo.
    static std::string contents(Table& t) {
        std::string ids;
        for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
            t.goTo(n);
            std::string id = t.getTrimmed("F11").value();
            auto memo = t.getMemo("DRAW");
            EXPECT_TRUE(memo.isOk()) << memo.status().message();
            EXPECT_EQ(memo.value(), memoOf(std::stoi(id))) << id;
            ids += id;
        }
        return ids;
    }

    test::CleanState clean;
    TempDir dir;
    std::string path;
};

TEST_F(PackTest, PackRemovesDeletedRecordsAndTheirMemos) {
    auto before = readFile(dir.file("base.fpt")).size();
    auto t = Table::open(path);
    ASSERT_TRUE(t.isOk());
    ASSERT_TRUE((*t)->pack().isOk());
    EXPECT_EQ((*t)->recordCount(), 3u);
    EXPECT_EQ((*t)->recNo(), 1u);
    EXPECT_EQ(contents(**t), "135");
    EXPECT_LT(readFile(dir.file("base.fpt")).size(), before);
    // Still a working open: it appends and writes memos after the pack.
    ASSERT_TRUE((*t)->append().isOk());
    ASSERT_TRUE((*t)->setString("F11", "7").isOk());
    ASSERT_TRUE((*t)->setMemo("DRAW", memoOf(7)).isOk());
    t.value().reset();
    auto again = Table::open(path);
    ASSERT_TRUE(again.isOk());
    EXPECT_EQ(contents(**again), "1357");
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("base.fpt.new")));
}

TEST_F(PackTest, ZapEmptiesTableAndMemo) {
    auto t = Table::open(path);
    ASSERT_TRUE(t.isOk());
    ASSERT_TRUE((*t)->zap().isOk());
    EXPECT_EQ((*t)->recordCount(), 0u);
    EXPECT_TRUE((*t)->eof());
    EXPECT_EQ(readFile(dir.file("base.fpt")).size(), 512u);
    EXPECT_EQ(readFile(path).size(), 32u + 3 * 32 + 2 + 1);
}

TEST_F(PackTest, PackNeedsAnExclusiveWritableOpen) {
    auto shared = Table::open(path, {Share::Shared, Access::ReadWrite});
    ASSERT_TRUE(shared.isOk());
    EXPECT_EQ((*shared)->pack().code(), StatusCode::SharingViolation);
    EXPECT_EQ((*shared)->zap().code(), StatusCode::SharingViolation);
}

// A process killed at a stage of the pack leaves a table that opens with all
// the old records or all the new ones, memos matching.
struct CrashCase {
    testing::RewriteStage stage;
    bool zap;
    const char* expected;
};

class PackCrashTest : public PackTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(PackCrashTest, KilledRewriteLeavesOldOrNewTable) {
    ASSERT_TRUE(test::killedAt(GetParam().stage, [this] {
        auto t = Table::open(path);
        if (t) GetParam().zap ? (void)(*t)->zap() : (void)(*t)->pack();
    }));

    // A read-only open (it may not repair) sees the same table as a repairing one.
    for (Access access : {Access::ReadOnly, Access::ReadWrite}) {
        auto t = Table::open(path, {Share::Exclusive, access});
        ASSERT_TRUE(t.isOk()) << t.status().message();
        EXPECT_EQ(contents(**t), GetParam().expected);
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("base.fpt.new")));
}

INSTANTIATE_TEST_SUITE_P(
    Stages, PackCrashTest,
    ::testing::Values(CrashCase{testing::RewriteStage::Written, false, "12345"},
                      CrashCase{testing::RewriteStage::MemoRenamed, false, "135"},
                      CrashCase{testing::RewriteStage::Written, true, "12345"},
                      CrashCase{testing::RewriteStage::MemoRenamed, true, ""}),
    [](const ::testing::TestParamInfo<CrashCase>& info) {
        bool written = info.param.stage == testing::RewriteStage::Written;
        return std::string(info.param.zap ? "Zap" : "Pack") + (written ? "Written" : "MemoRenamed");
    });

// base.db1 of PackTest with its twin base.db2: the same ids, the same marks.
class PackTogetherTest : public PackTest {
  protected:
    void SetUp() override {
        PackTest::SetUp();
        twin = dir.file("base.db2");
        ASSERT_TRUE(createTable(twin, {{{"F54R", FieldType::Character, 1100}}}).isOk());
        auto t = Table::open(twin);
        ASSERT_TRUE(t.isOk());
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE((*t)->append().isOk());
            ASSERT_TRUE((*t)->setString("F54R", std::to_string(i)).isOk());
            if (i % 2 == 0) {
                ASSERT_TRUE((*t)->setDeleted(true).isOk());
            }
        }
    }
    static std::string twinContents(Table& t) {
        std::string ids;
        for (std::uint32_t n = 1; n <= t.recordCount(); ++n) {
            t.goTo(n);
            ids += t.getTrimmed("F54R").value();
        }
        return ids;
    }
    static Status packBoth(Table& a, Table& b) {
        Table* both[] = {&a, &b};
        return Table::packTogether(both);
    }
    std::string twin;
};

TEST_F(PackTogetherTest, PacksBothAndLeavesNothingBehind) {
    auto a = Table::open(path);
    auto b = Table::open(twin);
    ASSERT_TRUE(a.isOk() && b.isOk());
    ASSERT_TRUE(packBoth(**a, **b).isOk());
    EXPECT_EQ(contents(**a), "135");
    EXPECT_EQ(twinContents(**b), "135");
    for (const char* name : {"base.db1.new", "base.fpt.new", "base.db2.new", "base.pack"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
}

TEST_F(PackTogetherTest, TablesOfAnotherStemAreRefused) {
    std::string other = dir.file("other.db2");
    ASSERT_TRUE(createTable(other, {{{"F54R", FieldType::Character, 1100}}}).isOk());
    auto a = Table::open(path);
    auto b = Table::open(other);
    ASSERT_TRUE(a.isOk() && b.isOk());
    EXPECT_EQ(packBoth(**a, **b).code(), StatusCode::InvalidArgument);
    EXPECT_EQ((*a)->recordCount(), 5u);
}

TEST_F(PackTogetherTest, JournalCutShortUndoesThePack) {
    test::writeFile(twin + ".new", "half a table");
    test::writeFile(dir.file("base.pack"), "base.fpt\nbase.db1\nbase.db2\n");
    auto b = Table::open(twin);
    ASSERT_TRUE(b.isOk()) << b.status().message();
    EXPECT_EQ(twinContents(**b), "12345");
    EXPECT_FALSE(std::filesystem::exists(twin + ".new"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("base.pack")));
}

std::string stageName(testing::RewriteStage stage) {
    static const char* const names[] = {"Written", "MemoRenamed", "Journaled", "TableRenamed"};
    return names[int(stage)];
}

class PackTogetherCrashTest : public PackTogetherTest,
                              public ::testing::WithParamInterface<CrashCase> {};

// Killed at any stage, both tables open as they were or both packed, whichever
// of the two is opened first and whether it may repair or not.
TEST_P(PackTogetherCrashTest, KilledPackLeavesBothOldOrBothNew) {
    ASSERT_TRUE(test::killedAt(GetParam().stage, [this] {
        auto a = Table::open(path);
        auto b = Table::open(twin);
        if (a && b) (void)packBoth(**a, **b);
    }));

    for (Access access : {Access::ReadOnly, Access::ReadWrite}) {
        auto b = Table::open(twin, {Share::Exclusive, access});
        ASSERT_TRUE(b.isOk()) << b.status().message();
        EXPECT_EQ(twinContents(**b), GetParam().expected);
        auto a = Table::open(path, {Share::Exclusive, access});
        ASSERT_TRUE(a.isOk()) << a.status().message();
        EXPECT_EQ(contents(**a), GetParam().expected);
    }
    for (const char* name : {"base.db1.new", "base.fpt.new", "base.db2.new", "base.pack"})
        EXPECT_FALSE(std::filesystem::exists(dir.file(name))) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Stages, PackTogetherCrashTest,
    ::testing::Values(CrashCase{testing::RewriteStage::Written, false, "12345"},
                      CrashCase{testing::RewriteStage::Journaled, false, "135"},
                      CrashCase{testing::RewriteStage::MemoRenamed, false, "135"},
                      CrashCase{testing::RewriteStage::TableRenamed, false, "135"}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return stageName(info.param.stage); });

TEST_F(PackTest, TableWithoutMemoDropsAnUnfinishedRewrite) {
    std::string plain = dir.file("base.db2");
    ASSERT_TRUE(createTable(plain, {{{"F54R", FieldType::Character, 1100}}}).isOk());
    {
        auto t = Table::open(plain);
        ASSERT_TRUE(t.isOk());
        ASSERT_TRUE((*t)->append().isOk());
    }
    test::writeFile(plain + ".new", "half a table");
    // base.fpt belongs to base.db1: its leftover is none of base.db2's business.
    test::writeFile(dir.file("base.fpt.new"), "memo being written");
    auto t = Table::open(plain);
    ASSERT_TRUE(t.isOk());
    EXPECT_EQ((*t)->recordCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(plain + ".new"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("base.fpt.new")));
}

}  // namespace
}  // namespace table
