// Damaged files give a clear status, never a crash, and are never written.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>

#include "platform/table/create.h"
#include "platform/table/table.h"
#include "platform/table/test_support.h"

namespace table {
namespace {

using test::readFile;
using test::writeFile;

// Header 32 + 3 * 32 + 2 = 130 bytes; record 1 + 12 + 300 + 10 = 323 bytes.
constexpr std::size_t kHeader = 130;
constexpr std::size_t kRecord = 323;
constexpr std::size_t kPointer = kHeader + 1 + 12 + 300;  // DRAW of record 1

enum class FailsAt { Open, MemoRead };

struct DamageCase {
    const char* what;
    std::function<void(std::string& dbf, std::string& fpt)> damage;
    FailsAt at;
    StatusCode code;
};

void putLe16(std::string& s, std::size_t at, unsigned v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}

const DamageCase kCases[] = {
    {"table shorter than a header", [](auto& d, auto&) { d.resize(20); }, FailsAt::Open,
     StatusCode::Corrupt},
    {"header longer than the file", [](auto& d, auto&) { putLe16(d, 8, 0xFFFF); }, FailsAt::Open,
     StatusCode::Corrupt},
    {"header length cuts the descriptors", [](auto& d, auto&) { putLe16(d, 8, 65); }, FailsAt::Open,
     StatusCode::Corrupt},
    {"header length below its fixed part", [](auto& d, auto&) { putLe16(d, 8, 10); }, FailsAt::Open,
     StatusCode::Corrupt},
    {"record length disagrees with the fields", [](auto& d, auto&) { putLe16(d, 10, kRecord + 1); },
     FailsAt::Open, StatusCode::Corrupt},
    {"a field width disagrees with the record length", [](auto& d, auto&) { d[32 + 16] = 13; },
     FailsAt::Open, StatusCode::Corrupt},
    {"record count past the end of the file", [](auto& d, auto&) { d[4] = 3; }, FailsAt::Open,
     StatusCode::Corrupt},
    {"huge record count", [](auto& d, auto&) { std::memset(&d[4], 0xFF, 4); }, FailsAt::Open,
     StatusCode::Corrupt},
    {"unknown field type", [](auto& d, auto&) { d[32 + 11] = 'X'; }, FailsAt::Open,
     StatusCode::Corrupt},
    {"no end mark after the descriptors", [](auto& d, auto&) { d[kHeader - 2] = 'A'; },
     FailsAt::Open, StatusCode::Corrupt},
    {"field without a name", [](auto& d, auto&) { d[32] = '\0'; }, FailsAt::Open,
     StatusCode::Corrupt},
    {"memo header cut short", [](auto&, auto& m) { m.resize(100); }, FailsAt::Open,
     StatusCode::Corrupt},
    {"memo block size 0", [](auto&, auto& m) { m[6] = m[7] = 0; }, FailsAt::Open,
     StatusCode::Corrupt},
    {"memo file missing", [](auto&, auto& m) { m = "<remove>"; }, FailsAt::Open,
     StatusCode::NotFound},
    // Two memos of two blocks each after the header: the next free block is 12.
    {"memo next free block far past the end",
     [](auto&, auto& m) { std::memcpy(&m[0], "\x1F\xFF\xFF\xFF", 4); }, FailsAt::Open,
     StatusCode::Corrupt},
    {"memo next free block one past the last", [](auto&, auto& m) { m[3] = 13; }, FailsAt::Open,
     StatusCode::Corrupt},
    {"memo next free block inside the header", [](auto&, auto& m) { m[3] = 7; }, FailsAt::Open,
     StatusCode::Corrupt},
    {"memo next free block 0", [](auto&, auto& m) { m[3] = 0; }, FailsAt::Open,
     StatusCode::Corrupt},
    {"memo block size larger than the file", [](auto&, auto& m) { m[6] = m[7] = '\xFF'; },
     FailsAt::Open, StatusCode::Corrupt},
    {"memo block past the memo's end",
     [](auto& d, auto&) { std::memcpy(&d[kPointer], "     99999", 10); }, FailsAt::MemoRead,
     StatusCode::Corrupt},
    {"memo block inside the memo header",
     [](auto& d, auto&) { std::memcpy(&d[kPointer], "         1", 10); }, FailsAt::MemoRead,
     StatusCode::Corrupt},
    {"memo pointer that is no number",
     [](auto& d, auto&) { std::memcpy(&d[kPointer], "   12x4567", 10); }, FailsAt::MemoRead,
     StatusCode::Corrupt},
    {"memo length past the memo's end",
     [](auto&, auto& m) { std::memcpy(&m[512 + 4], "\x7F\xFF\xFF\xFF", 4); }, FailsAt::MemoRead,
     StatusCode::Corrupt},
};

class DamagedTest : public ::testing::TestWithParam<DamageCase> {
  protected:
    void SetUp() override {
        dbf = dir.file("sp1.dbf");
        fpt = dir.file("sp1.fpt");
        ASSERT_TRUE(createTable(dbf, Structure{{"F11", FieldType::Character, 12},
                                               {"F57", FieldType::Character, 300},
                                               {"DRAW", FieldType::Memo}})
                        .isOk());
        auto t = Table::open(dbf);
        ASSERT_TRUE(t.isOk());
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE((*t)->append().isOk());
            ASSERT_TRUE((*t)->setMemo("DRAW", std::string(100, 'p')).isOk());
        }
    }
    test::CleanState clean;
    test::TempDir dir;
    std::string dbf, fpt;
};

TEST_P(DamagedTest, GivesAClearErrorAndWritesNothing) {
    const DamageCase& c = GetParam();
    std::string tableBytes = readFile(dbf), memoBytes = readFile(fpt);
    ASSERT_EQ(tableBytes.size(), kHeader + 2 * kRecord + 1);
    c.damage(tableBytes, memoBytes);
    writeFile(dbf, tableBytes);
    if (memoBytes == "<remove>") {
        std::filesystem::remove(fpt);
    } else {
        writeFile(fpt, memoBytes);
    }

    for (Access access : {Access::ReadOnly, Access::ReadWrite}) {
        auto t = Table::open(dbf, {Share::Exclusive, access});
        if (c.at == FailsAt::Open) {
            ASSERT_FALSE(t.isOk()) << c.what;
            EXPECT_EQ(t.status().code(), c.code) << c.what;
            EXPECT_NE(t.status().message().find("sp1"), std::string::npos) << c.what;
            continue;
        }
        ASSERT_TRUE(t.isOk()) << c.what << ": " << t.status().message();
        (*t)->goTo(1);
        auto memo = (*t)->getMemo("DRAW");
        EXPECT_EQ(memo.status().code(), c.code) << c.what;
        // The engine writes nothing more to a file it found damaged.
        if (access == Access::ReadWrite) {
            EXPECT_EQ((*t)->setString("F11", "x").code(), StatusCode::Corrupt) << c.what;
            EXPECT_EQ((*t)->append().code(), StatusCode::Corrupt) << c.what;
            EXPECT_EQ((*t)->pack().code(), StatusCode::Corrupt) << c.what;
        }
    }
    EXPECT_EQ(readFile(dbf), tableBytes) << c.what;
    if (memoBytes != "<remove>") {
        EXPECT_EQ(readFile(fpt), memoBytes) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             std::string name = info.param.what;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace table
