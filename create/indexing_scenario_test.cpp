// The index step of the real builder over small collections; the 5-second
// wait after each index is shortened through its test seam.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "collection/files.h"
#include "create/document_rows_fixture.h"
#include "create/scenario_fixture.h"

namespace {

namespace files = collection::files;
namespace fs = std::filesystem;
using create::testing::CreateScenario;
using create::testing::Row;
using create::testing::writeCollection;
using kit::testing::ScenarioResult;

constexpr const char* kIndexed = "Индексация завершена.";

struct Index {
    std::string_view file;
    bool upperCaseTable;
    const char* field;
    std::size_t signatureBytes;
};
const Index kIndexes[] = {
    {files::kIndexF11, false, "F11", 16},    {files::kIndexF13, false, "F13", 16},
    {files::kIndexF19, false, "F19", 16},    {files::kIndexF51, false, "F51", 16},
    {files::kIndexF511, false, "F51_1", 16}, {files::kIndexEN54, false, "EN54", 64},
    {files::kIndexEN57, false, "EN57", 64},  {files::kIndexF71, true, "F71R", 64},
    {files::kIndexF72, true, "F72R", 64},    {files::kIndexF54, true, "F54R", 64},
    {files::kIndexF57, true, "F57R", 64},
};

// Opens the step and presses its start button `presses` times, each time
// waiting for the closing text.
std::string scenario(int presses = 1, const std::string& closing = kIndexed) {
    std::string s = "press Win_A Button_a12\n";
    for (int i = 0; i < presses; ++i)
        s += "press Win3 BUTTON_1\nwaitfor 60 Win3 LABEL_D6 " + closing + "\n";
    return s + "close Win3\nclose Win_A\n";
}

std::vector<std::pair<std::string, std::string>> noWait() {
    return {{"CREATE_TEST_INDEX_WAIT_MS", "0"}};
}

std::string fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return v;
}

// The signature as the index format defines it: for every adjacent byte pair
// without a blank or zero, Latin small letters taken as capitals, bit
// (c1 + 78 * c2) mod (8S - 1) + 1 (2 for a remainder of 0), bit 1 the most
// significant bit of byte 0.
std::string signature(std::string_view text, std::size_t bytes) {
    std::string sig(bytes, '\0');
    auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 0x20 : int(c); };
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int c1 = fold(std::uint8_t(text[i - 1])), c2 = fold(std::uint8_t(text[i]));
        if (c1 == ' ' || c2 == ' ' || c1 == 0 || c2 == 0) continue;
        const int r = (c1 + 78 * c2) % int(8 * bytes - 1);
        const int bit = r == 0 ? 2 : r + 1;
        sig[std::size_t(bit - 1) / 8] |= char(0x80 >> ((bit - 1) % 8));
    }
    return sig;
}

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Three kinds of record, repeated; the second kind is marked deleted.
Row document(int n) {
    switch (n % 3) {
        case 0:
            return {{{"F11", "  0123456789"},
                     {"F13", "b1"},
                     {"F19", "RU"},
                     {"F51", "[7] A01B 1/00; A01B 3/00"},
                     {"F51_1", "A01B 1/00"},
                     {"EN54", "Rotary plough"},
                     {"EN57", "A plough with a rotary share."}}};
        case 1:
            return {{{"F11", "42"}, {"F13", "A"}, {"F19", "de"}, {"EN54", "x"}}, true};
        default:
            return {{{"F11", "7  7"}, {"F51", "C01D"}, {"EN57", "ab cd ef"}}};
    }
}

Row upperCase(int n) {
    switch (n % 3) {
        case 0:
            return {
                {{"F71R", "\xC8\xC2\xC0\xCD\xCE\xC2 \xC8.\xC8."}, {"F54R", "\xCF\xCB\xF3\xE3"}}};
        case 1:
            return {{{"F72R", "SMITH J"}}, true};
        default:
            return {{{"F57R", "  \xC0\xC1\xC2  "}}};
    }
}

std::string valueOf(const Row& row, const char* field) {
    for (const auto& [name, value] : row.values)
        if (name == field) return trimmed(value);
    return {};
}

TEST_F(CreateScenario, ElevenIndexesHoldOneSignaturePerRecord) {
    constexpr int kRecords = 150;  // past the 100th record, where messages are let through
    std::vector<Row> docs, upper;
    for (int n = 0; n < kRecords; ++n) {
        docs.push_back(document(n));
        upper.push_back(upperCase(n));
    }
    writeCollection(work(), docs, upper);
    // The second press rebuilds every file from scratch.
    const ScenarioResult res = runScenario(run(scenario(2), noWait()));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;

    for (const Index& ix : kIndexes) {
        const std::string bytes = fileBytes(work() / ix.file);
        ASSERT_EQ(bytes.size(), 512 + ix.signatureBytes * kRecords) << ix.file;
        EXPECT_EQ(le32(bytes, 0), std::uint32_t(kRecords)) << ix.file;
        EXPECT_EQ(le32(bytes, 4), ix.signatureBytes) << ix.file;
        for (int n = 0; n < kRecords; ++n) {
            const Row& row = ix.upperCaseTable ? upper[std::size_t(n)] : docs[std::size_t(n)];
            EXPECT_EQ(bytes.substr(512 + ix.signatureBytes * std::size_t(n), ix.signatureBytes),
                      signature(valueOf(row, ix.field), ix.signatureBytes))
                << ix.file << " record " << n + 1;
        }
    }
}

TEST_F(CreateScenario, EmptyTablesGiveHeaderOnlyIndexes) {
    writeCollection(work(), {}, {});
    const ScenarioResult res = runScenario(run(scenario(), noWait()));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    for (const Index& ix : kIndexes) {
        const std::string bytes = fileBytes(work() / ix.file);
        ASSERT_EQ(bytes.size(), 512u) << ix.file;
        EXPECT_EQ(le32(bytes, 0), 0u) << ix.file;
    }
}

TEST_F(CreateScenario, IndexThatCannotBeCreatedIsReportedAndTheBuildGoesOn) {
    writeCollection(work(), {document(0), document(1)}, {upperCase(0), upperCase(1)});
    fs::create_directory(work() / files::kIndexF13);
    const ScenarioResult res =
        runScenario(run(scenario(1, "Индексация не завершена, не построены: i13.hsx."), noWait()));
    ASSERT_EQ(res.exitCode, 0) << res.stdoutText << res.stderrText;
    // The run reached its failure text (waitfor), after the one message.
    EXPECT_TRUE(res.hasLine("box exclamation| |F13. Ошибка добавления записи 1!"))
        << res.stdoutText;
    EXPECT_TRUE(fs::is_directory(work() / files::kIndexF13));
    for (const Index& ix : kIndexes) {
        if (ix.file == files::kIndexF13) continue;
        EXPECT_EQ(fs::file_size(work() / ix.file), 512 + ix.signatureBytes * 2) << ix.file;
    }
}

TEST_F(CreateScenario, IndexingWithoutUpperCaseTableEndsTheProgram) {
    create::testing::writeTable(work() / files::kDocumentTable, collection::kDocumentRecord, {});
    const ScenarioResult res = runScenario(run(scenario(), noWait()));
    EXPECT_EQ(res.exitCode, 1) << res.stdoutText;
    EXPECT_FALSE(fs::exists(work() / files::kIndexF11));
}

TEST_F(CreateScenario, TableHeldByAnotherProgramEndsTheRunBeforeItsFirstIndex) {
    const struct {
        std::string_view held;
        std::size_t builtBefore;  // indexes over the other table, built first
    } cases[] = {{files::kDocumentTable, 0}, {files::kUpperCaseTable, 7}};
    for (const auto& c : cases) {
        fs::remove_all(work());
        fs::create_directories(work());
        writeCollection(work(), {document(0)}, {upperCase(0)});
        auto holder = table::Table::open((work() / c.held).string());
        ASSERT_TRUE(holder);
        const ScenarioResult res = runScenario(run(scenario(), noWait()));
        EXPECT_EQ(res.exitCode, 1) << c.held << res.stdoutText;
        for (std::size_t i = 0; i < std::size(kIndexes); ++i)
            EXPECT_EQ(fs::exists(work() / kIndexes[i].file), i < c.builtBefore)
                << c.held << " " << kIndexes[i].file;
    }
}

}  // namespace
