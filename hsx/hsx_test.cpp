/*
 * Tests the index engine only through its public calls and checks the files it writes against a
 * signature and header computed independently here. Indexes are built by the same create, close,
 * reopen-exclusive, add, close sequence, then searched through HS_SET and HS_NEXT, candidateBits,
 * narrowBits and Snapshot. The handle table and the deletion-hiding switch are process-wide, so
 * TearDown resets the switch and most tests close every handle they open. Each test works in a
 * fresh temporary folder, so file names repeat freely between tests.
 */
#include "hsx/hsx.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "hsx/index.h"
#include "hsx/snapshot.h"

namespace hsx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Signature by the pair rule of the system's files (case folding, filter 2),
// written out the long way.
Bytes expectedSignature(std::string_view text, unsigned size) {
    Bytes sig(size, 0);
    // Only ASCII a..z are folded; bytes above 127 pass unchanged, so their case is never folded.
    auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    for (std::size_t i = 1; i < text.size(); ++i) {
        unsigned a = fold(text[i - 1]), b = fold(text[i]);
        // A pair touching a space or NUL sets nothing, so "A B", "A" and "" all give an all-zero
        // signature.
        if (a == ' ' || a == 0 || b == ' ' || b == 0) continue;
        // Each pair maps to r in 0..8*size-2 and to bit r+1, with r 0 moved to bit 2, so bit 1 and
        // the last bit are never set by a pair. Example for "AB" at size 16: (65 + 78*66) % 127 =
        // 5213 % 127 = 6, bit 7. At size 64: 5213 % 511 = 103, bit 104.
        unsigned r = (a + 78 * b) % (8 * size - 1);
        unsigned bit = r == 0 ? 2 : r + 1;
        // Bits count from 1 and from the top of each byte: bit 7 is byte 0 mask 0x02, bit 104 is
        // byte 12 mask 0x01.
        sig[(bit - 1) / 8] |= 0x80 >> ((bit - 1) % 8);
    }
    return sig;
}

// Record count is stored little-endian in bytes 0..3, so a count of 4 makes only byte 0 nonzero.
Bytes expectedHeader(std::uint32_t count, unsigned size) {
    Bytes h(512, 0);
    h[0] = count & 0xFF, h[1] = (count >> 8) & 0xFF, h[2] = (count >> 16) & 0xFF;
    h[3] = count >> 24;
    h[4] = static_cast<std::uint8_t>(size);
    // Byte 8 is the base-2 logarithm of the signature size: 16 gives 4, 32 gives 5, 64 gives 6.
    h[8] = size == 16 ? 4 : size == 32 ? 5 : 6;
    h[12] = 1;  // case folding
    h[14] = 2;  // filter
    return h;
}

Bytes readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& p, const Bytes& b) {
    // Truncating makes the file exactly `b`, so a shorter content really shortens it.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

std::vector<int> candidates(int h) {
    std::vector<int> out;
    // Stops at 0 or at any negative code; an error code is not stored, so the caller sees only a
    // shorter list.
    for (int n; (n = HS_NEXT(h)) > 0;) out.push_back(n);
    return out;
}

class Hsx : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "hsx_test_XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place and creates a folder no other run holds.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // The switch outlives the test, so a test that turned hiding on must not leak it into the
        // next.
        setDeletedHiding(nullptr);
        fs::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Builds an index the way the builder does: create, close, reopen with mode 1, add, close;
    // every `deletedEvery`-th record marked deleted.
    void build(const std::string& file, int keySize, const std::vector<std::string>& texts,
               int bufferKb = 10, std::size_t deletedEvery = 0) {
        // Closing right after creation leaves a header-only file, so the reopen starts from record
        // count 0.
        ASSERT_EQ(HS_CLOSE(HS_CREATE(file, bufferKb, keySize, true, 2)), 1);
        int h = HS_OPEN(file, bufferKb, 1);
        ASSERT_GE(h, 0);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // With deletedEvery 37, records 37, 74, 111 and so on are marked; 0 marks none.
            const bool deleted = deletedEvery && (i + 1) % deletedEvery == 0;
            // Each add must return its position, so numbering is checked to run 1, 2, 3 without
            // gaps.
            ASSERT_EQ(HS_ADD(h, texts[i], deleted), int(i + 1));
        }
        ASSERT_EQ(HS_CLOSE(h), 1);
    }

    fs::path dir_;
};

TEST_F(Hsx, CreatedFileIsItsHeader) {
    std::string file = path("i11.hsx");
    int h = HS_CREATE(file, 10, 1, true, 2);
    ASSERT_GE(h, 0);
    EXPECT_EQ(HS_CLOSE(h), 1);
    // A new file is exactly the 512-byte header, with count 0 and size 16.
    EXPECT_EQ(readAll(file), expectedHeader(0, 16));
}

TEST_F(Hsx, CreationHeaderFields) {
    struct Case {
        int keySize, filter;
        bool folding;
        std::uint8_t size, exponent, foldByte, filterByte, letterPairs;
    } cases[] = {
        {1, 2, true, 16, 4, 1, 2, 0}, {3, 2, true, 64, 6, 1, 2, 0},  {2, 2, true, 32, 5, 1, 2, 1},
        {5, 3, true, 32, 5, 1, 3, 0}, {2, 9, false, 32, 5, 0, 1, 0},
    };
    for (const auto& c : cases) {
        std::string file = path("k.hsx");
        // bufferKb 0 selects the default buffer; "F11" is the key expression stored in the header.
        ASSERT_EQ(HS_CLOSE(HS_CREATE(file, 0, c.keySize, c.folding, c.filter, "F11")), 1);
        Bytes b = readAll(file);
        ASSERT_EQ(b.size(), 512u);
        EXPECT_EQ(b[4], c.size);
        EXPECT_EQ(b[8], c.exponent);
        EXPECT_EQ(b[12], c.foldByte);
        EXPECT_EQ(b[14], c.filterByte);
        // Byte 16 is 1 only for keySize 2 with filter 2; keySize 5 falls back to 2 and filter 9 to
        // 1, and both give 0.
        EXPECT_EQ(b[16], c.letterPairs) << c.keySize;
        // The expression sits from byte 20 and is followed by a NUL.
        EXPECT_EQ(std::string(b.begin() + 20, b.begin() + 24), std::string("F11\0", 4));
    }
}

TEST_F(Hsx, NameWithoutExtensionGetsHsx) {
    ASSERT_EQ(HS_CLOSE(HS_CREATE(path("i13"), 10, 1, true, 2)), 1);
    EXPECT_TRUE(fs::exists(path("i13.hsx")));
    // An empty name is refused both when creating and when opening.
    EXPECT_EQ(HS_CREATE("", 10, 1, true, 2), HS_ERR_ARGUMENT);
    EXPECT_EQ(HS_OPEN("", 10, 3), HS_ERR_ARGUMENT);
}

TEST_F(Hsx, FileMatchesLayoutByteForByte) {
    const std::vector<std::string> texts = {"AB",
                                            "",
                                            "A",
                                            "A B",
                                            "RU2123456",
                                            "abc ABC",
                                            "\xCF\xD0\xC8\xC1\xCE\xD0 \xE4\xEB\xFF",
                                            std::string("x\0y\xFFz", 5),
                                            "G06F 17/30; G06F 17/27",
                                            "the quick brown fox"};
    for (int keySize : {1, 3}) {
        // 8 << keySize: keySize 1 gives 16-byte and keySize 3 gives 64-byte signatures.
        unsigned size = 8u << keySize;
        std::string file = path("layout.hsx");
        build(file, keySize, texts, 1);  // a small buffer so that several writes happen
        Bytes expected = expectedHeader(std::uint32_t(texts.size()), size);
        for (const auto& t : texts) {
            Bytes sig = expectedSignature(t, size);
            expected.insert(expected.end(), sig.begin(), sig.end());
        }
        // The file is the header with count 10, followed by the signatures in add order, with no
        // gap between them.
        EXPECT_EQ(readAll(file), expected) << "key size " << keySize;
    }
}

TEST_F(Hsx, AbExampleInFile) {
    struct Case {
        int keySize;
        std::size_t byte;
        std::uint8_t mask;
    } cases[] = {{1, 0, 0x02}, {3, 12, 0x01}};
    for (const auto& c : cases) {
        std::string file = path("ab.hsx");
        build(file, c.keySize, {"AB"});
        Bytes b = readAll(file);
        Bytes sig(b.begin() + 512, b.end());
        Bytes want(8u << c.keySize, 0);
        // The masks in the cases are the "AB" bits traced in expectedSignature; every other byte
        // must stay 0.
        want[c.byte] = c.mask;
        EXPECT_EQ(sig, want);
    }
}

TEST_F(Hsx, SearchCandidates) {
    std::string file = path("c.hsx");
    // 1 "ABC", 2 "AB BC" (pairs apart), 3 "A", 4 "", 5 "A B", 6 "xabcx", 7 "ACB"
    build(file, 1, {"ABC", "AB BC", "A", "", "A B", "xabcx", "ACB"});
    int h = HS_OPEN(file, 10, 3);
    ASSERT_GE(h, 0);
    struct Case {
        const char* search;
        std::vector<int> found;
    } cases[] = {
        {"ABC", {1, 2, 6}},
        {"abc", {1, 2, 6}},
        {"A", {1, 2, 3, 4, 5, 6, 7}},  // all-zero search signature
        {"A B", {1, 2, 3, 4, 5, 6, 7}},
        {"", {1, 2, 3, 4, 5, 6, 7}},
        {"XAB", {6}},
    };
    // "abc" folds to ABC; "A B" and "" give zero signatures that every record holds; "XAB" needs
    // XA and AB together, which only record 6, folded to XABCX, has.
    for (const auto& c : cases) {
        ASSERT_EQ(HS_SET(h, c.search), 1);
        EXPECT_EQ(candidates(h), c.found) << c.search;
    }
    EXPECT_EQ(HS_CLOSE(h), 1);
}

TEST_F(Hsx, LetterPairIndexFindsItsTexts) {
    std::string file = path("lp.hsx");
    build(file, 2, {"ABC", "XYZ", "abcd", "A1B2"});
    // keySize 2 gives 32-byte signatures, so four records add 128 bytes.
    EXPECT_EQ(readAll(file).size(), 512u + 4 * 32);
    int h = HS_OPEN(file, 10, 3);
    ASSERT_EQ(HS_SET(h, "bc"), 1);
    // The lower-case search "bc" finds upper-case "ABC", so search text is folded like the indexed
    // text.
    EXPECT_EQ(candidates(h), (std::vector<int>{1, 3}));
    ASSERT_EQ(HS_SET(h, "1B"), 1);
    EXPECT_EQ(candidates(h), std::vector<int>{4});
    HS_CLOSE(h);
}

TEST_F(Hsx, CyrillicCaseIsNotFolded) {
    std::string file = path("r.hsx");
    build(file, 3, {"\xE0\xE0\xE0", "\xC0\xC0\xC0"});
    int h = HS_OPEN(file, 10, 3);
    ASSERT_EQ(HS_SET(h, "\xC0\xC0"), 1);
    // The two texts differ only in case above byte 127, so only the exact-case record is a
    // candidate.
    EXPECT_EQ(candidates(h), std::vector<int>{2});
    HS_CLOSE(h);
}

TEST_F(Hsx, EveryContainingRecordIsACandidate) {
    // A fixed seed keeps the random texts and queries the same on every run.
    std::mt19937 rng(7);
    const std::string alphabet = "ABCDEabcde \xC0\xC1\xE0\xE1-0";
    std::vector<std::string> texts(3000);
    for (auto& t : texts) {
        t.resize(rng() % 40);
        for (auto& ch : t) ch = alphabet[rng() % alphabet.size()];
    }
    for (int keySize : {1, 3}) {
        std::string file = path("all.hsx");
        build(file, keySize, texts, 1);
        // A 1 KB buffer makes the scan read many short runs: 64 records per run at size 16, 16 at
        // size 64.
        int h = HS_OPEN(file, 1, 3);
        ASSERT_GE(h, 0);
        for (int q = 0; q < 40; ++q) {
            const std::string& source = texts[rng() % texts.size()];
            if (source.size() < 2) continue;
            std::size_t from = rng() % (source.size() - 1);
            // from lies in 0..size-2 and the length in 2..size-from, so the substring never runs
            // past the end; for size 5 and from 3 the length is 2, the last two bytes.
            std::string search = source.substr(from, 2 + rng() % (source.size() - from - 1));
            ASSERT_EQ(HS_SET(h, search), 1);
            std::vector<int> found = candidates(h);
            std::set<int> got(found.begin(), found.end());
            // Candidates must come out once each and in ascending record order.
            ASSERT_EQ(got.size(), found.size());
            ASSERT_TRUE(std::is_sorted(found.begin(), found.end()));
            for (std::size_t i = 0; i < texts.size(); ++i) {
                std::string upper = texts[i];
                for (auto& ch : upper) {
                    unsigned char u = static_cast<unsigned char>(ch);
                    if (u >= 'a' && u <= 'z') ch = char(u - 32);
                }
                std::string folded = search;
                for (auto& ch : folded) {
                    unsigned char u = static_cast<unsigned char>(ch);
                    if (u >= 'a' && u <= 'z') ch = char(u - 32);
                }
                // Checked one way only: every record whose folded text contains the folded search
                // must be a candidate; extra candidates pass.
                if (upper.find(folded) != std::string::npos) {
                    EXPECT_TRUE(got.count(int(i + 1))) << search << " in " << texts[i];
                }
            }
        }
        EXPECT_EQ(HS_CLOSE(h), 1);
    }
}

TEST_F(Hsx, EmptyIndex) {
    std::string file = path("e.hsx");
    build(file, 1, {});
    int h = HS_OPEN(file, 10, 3);
    ASSERT_GE(h, 0);
    // With no record, HS_SET refuses and sets no search.
    EXPECT_EQ(HS_SET(h, "AB"), HS_ERR_EMPTY);
    // No record remains, so HS_NEXT gives 0 rather than HS_ERR_ARGUMENT for a missing search.
    EXPECT_EQ(HS_NEXT(h), 0);
    EXPECT_EQ(HS_CLOSE(h), 1);
    // Closing a handle that added nothing leaves the header untouched.
    EXPECT_EQ(readAll(file), expectedHeader(0, 16));
}

TEST_F(Hsx, EndOfScanStaysUntilNextSet) {
    std::string file = path("s.hsx");
    build(file, 1, {"AB", "XY", "AB"});
    int h = HS_OPEN(file, 10, 3);
    ASSERT_EQ(HS_SET(h, "AB"), 1);
    EXPECT_EQ(HS_NEXT(h), 1);
    EXPECT_EQ(HS_NEXT(h), 3);
    EXPECT_EQ(HS_NEXT(h), 0);
    // Once at the end, HS_NEXT keeps giving 0; only a new HS_SET restarts from record 1.
    EXPECT_EQ(HS_NEXT(h), 0);
    ASSERT_EQ(HS_SET(h, "AB"), 1);
    EXPECT_EQ(HS_NEXT(h), 1);
    HS_CLOSE(h);
}

TEST_F(Hsx, NextBeforeSetIsAnError) {
    std::string file = path("n.hsx");
    build(file, 1, {"AB"});
    int h = HS_OPEN(file, 10, 3);
    // Records remain but no search was set, so the scan cannot start.
    EXPECT_EQ(HS_NEXT(h), HS_ERR_ARGUMENT);
    HS_CLOSE(h);
}

TEST_F(Hsx, CountComesFromFileLength) {
    std::string file = path("len.hsx");
    build(file, 1, {"AB", "CD", "EF"});
    Bytes b = readAll(file);
    b[0] = 99;                                          // the header claims 99 records
    b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // and a partial fourth signature
    writeAll(file, b);
    int h = HS_OPEN(file, 10, 1);
    ASSERT_GE(h, 0);
    ASSERT_EQ(HS_SET(h, ""), 1);
    // The count is (512 + 48 + 5 - 512) div 16 = 53 div 16 = 3: the header's 99 and the five
    // trailing bytes are both ignored.
    EXPECT_EQ(candidates(h), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(HS_ADD(h, "GH"), 4);  // overwrites the partial signature
    EXPECT_EQ(HS_CLOSE(h), 1);
    Bytes after = readAll(file);
    // Record 4 starts at byte 512 + 48, where the partial bytes were, so the file ends exactly
    // after it and the header is rewritten with count 4.
    ASSERT_EQ(after.size(), 512u + 4 * 16);
    EXPECT_EQ(after[0], 4);
    EXPECT_EQ(Bytes(after.begin() + 512 + 48, after.end()), expectedSignature("GH", 16));
}

TEST_F(Hsx, OpenRefusesDamagedOrMissingFiles) {
    Bytes header = expectedHeader(0, 16);
    // The size is read as 16 bits from bytes 4 and 5, so withSize(16, 1) means 272 and is refused.
    auto withSize = [&](std::uint8_t lo, std::uint8_t hi) {
        Bytes h = header;
        h[4] = lo, h[5] = hi;
        return h;
    };
    Bytes letterPairs16 = header;
    // Byte 16 set with 16-byte signatures is refused.
    letterPairs16[16] = 1;
    Bytes highBits = withSize(64, 0);
    highBits[6] = 0x12;  // only the low 16 bits are read
    struct Case {
        const char* name;
        Bytes content;
        int result;  // 0: opens
    } cases[] = {
        {"short", Bytes(511, 0), HS_ERR_READ},
        {"nothing", Bytes(), HS_ERR_READ},
        {"size0", withSize(0, 0), HS_ERR_READ},
        {"size48", withSize(48, 0), HS_ERR_READ},
        {"size16hi", withSize(16, 1), HS_ERR_READ},
        {"pairs16", letterPairs16, HS_ERR_READ},
        {"highbits", highBits, 0},
        {"size32", withSize(32, 0), 0},
    };
    for (const auto& c : cases) {
        std::string file = path(c.name) + ".hsx";
        writeAll(file, c.content);
        // Even an exclusive read-write open must leave a refused file byte for byte as it was.
        int h = HS_OPEN(file, 10, 1);
        if (c.result == 0) {
            EXPECT_GE(h, 0) << c.name;
            EXPECT_EQ(HS_CLOSE(h), 1);
        } else {
            EXPECT_EQ(h, c.result) << c.name;
        }
        EXPECT_EQ(readAll(file), c.content) << c.name;  // untouched
    }
    EXPECT_EQ(HS_OPEN(path("missing.hsx"), 10, 3), HS_ERR_OPEN);
    fs::create_directory(path("folder.hsx"));
    EXPECT_EQ(HS_OPEN(path("folder.hsx"), 10, 3), HS_ERR_OPEN);
    // A folder cannot be opened, nor created over, as an index.
    EXPECT_EQ(HS_CREATE(path("folder.hsx"), 10, 1, true, 2), HS_ERR_CREATE);
}

TEST_F(Hsx, ReadOnlyHandleRefusesAdds) {
    std::string file = path("ro.hsx");
    build(file, 1, {"AB"});
    Bytes before = readAll(file);
    // Modes 7 and -1 count as 2, so they are read-only as well.
    for (int mode : {2, 3, 7, -1}) {
        int h = HS_OPEN(file, 10, mode);
        ASSERT_GE(h, 0);
        EXPECT_EQ(HS_ADD(h, "CD"), HS_ERR_READ_ONLY);
        bool called = false;
        TextSource source = [&]() -> std::optional<std::string> {
            called = true;
            return "CD";
        };
        EXPECT_EQ(HS_ADD(h, source), HS_ERR_READ_ONLY);
        // The read-only check comes before the source is called, so a refused add never obtains
        // its text.
        EXPECT_FALSE(called);
        EXPECT_EQ(HS_CLOSE(h), 1);
    }
    EXPECT_EQ(readAll(file), before);
}

TEST_F(Hsx, ExclusiveOpenLocksOutOthers) {
    std::string file = path("x.hsx");
    build(file, 1, {"AB"});
    int h = HS_OPEN(file, 10, 3);
    ASSERT_GE(h, 0);
    // The mode 3 handle holds the file, so another open fails and creation fails without
    // truncating it.
    EXPECT_EQ(HS_OPEN(file, 10, 2), HS_ERR_OPEN);
    EXPECT_EQ(HS_CREATE(file, 10, 1, true, 2), HS_ERR_CREATE);
    EXPECT_EQ(HS_CLOSE(h), 1);
    EXPECT_EQ(readAll(file).size(), 512u + 16);  // the failed creation left it as it was
    // With the exclusive handle closed, a shared read-only and a shared read-write handle open
    // side by side.
    int a = HS_OPEN(file, 10, 2), b = HS_OPEN(file, 10, 0);
    EXPECT_GE(a, 0);
    EXPECT_GE(b, 0);
    HS_CLOSE(a);
    HS_CLOSE(b);
}

TEST_F(Hsx, HandlesTakeTheLowestFreeSlot) {
    std::string file = path("h.hsx");
    build(file, 1, {"AB"});
    int first = HS_OPEN(file, 10, 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(HS_CLOSE(first), 1);
    std::vector<int> handles;
    // 130 opens in a row take handles 0..129 with no gap.
    for (int i = 0; i < 130; ++i) handles.push_back(HS_OPEN(file, 10, 2));
    for (int i = 0; i < 130; ++i) ASSERT_EQ(handles[std::size_t(i)], i);
    EXPECT_EQ(HS_CLOSE(5), 1);
    EXPECT_EQ(HS_CLOSE(70), 1);
    // Freed slots are reused lowest first: 5 before 70.
    EXPECT_EQ(HS_OPEN(file, 10, 2), 5);
    EXPECT_EQ(HS_OPEN(file, 10, 2), 70);
    // The vector already holds 5 and 70, the numbers the reopened handles got, so this loop frees
    // all 130.
    for (int hd : handles) EXPECT_EQ(HS_CLOSE(hd), 1);
    EXPECT_EQ(HS_OPEN(file, 10, 2), 0);
    EXPECT_EQ(HS_CLOSE(0), 1);
}

TEST_F(Hsx, OperationsOnAClosedHandle) {
    // 0 and 3 are in range but not open, since earlier tests closed theirs; -10 and 100000 are out
    // of range.
    for (int h : {0, 3, -10, 100000}) {
        EXPECT_EQ(HS_ADD(h, "AB"), HS_ERR_HANDLE);
        EXPECT_EQ(HS_SET(h, "AB"), HS_ERR_HANDLE);
        EXPECT_EQ(HS_NEXT(h), HS_ERR_HANDLE);
        EXPECT_EQ(HS_CLOSE(h), HS_ERR_HANDLE);
    }
}

TEST_F(Hsx, TextSourceIsCalledWhenAdding) {
    std::string file = path("f.hsx");
    ASSERT_EQ(HS_CLOSE(HS_CREATE(file, 10, 1, true, 2)), 1);
    int h = HS_OPEN(file, 10, 1);
    std::string field = "AB";
    TextSource current = [&]() -> std::optional<std::string> { return field; };
    // The source is called during the add, so the second add stores "XY", the value at that
    // moment.
    EXPECT_EQ(HS_ADD(h, current), 1);
    field = "XY";
    EXPECT_EQ(HS_ADD(h, current), 2);
    TextSource interrupted = []() -> std::optional<std::string> { return std::nullopt; };
    EXPECT_EQ(HS_ADD(h, interrupted), HS_ERR_ARGUMENT);
    // Refused adds use up no record number, so the next add still returns 3.
    EXPECT_EQ(HS_ADD(h, TextSource()), HS_ERR_ARGUMENT);
    EXPECT_EQ(HS_ADD(h, "AB", false), 3);
    EXPECT_EQ(HS_CLOSE(h), 1);
    Bytes b = readAll(file);
    ASSERT_EQ(b.size(), 512u + 3 * 16);
    // Record 2 lies at bytes 512 + 16 up to 512 + 32.
    EXPECT_EQ(Bytes(b.begin() + 528, b.begin() + 544), expectedSignature("XY", 16));
}

TEST_F(Hsx, SearchAfterAddsOnTheSameHandle) {
    std::string file = path("m.hsx");
    ASSERT_EQ(HS_CLOSE(HS_CREATE(file, 1, 1, true, 2)), 1);
    int h = HS_OPEN(file, 1, 1);  // 64 signatures per buffer
    // Records 50, 100, 150 and 200 get "QZ"; the others "AB". With 64 signatures per buffer, 200
    // adds leave 8 signatures pending.
    for (int i = 1; i <= 200; ++i) ASSERT_EQ(HS_ADD(h, i % 50 == 0 ? "QZ" : "AB"), i);
    ASSERT_EQ(HS_SET(h, "QZ"), 1);
    EXPECT_EQ(readAll(file).size(), 512u + 200 * 16);  // written before the search
    EXPECT_EQ(candidates(h), (std::vector<int>{50, 100, 150, 200}));
    EXPECT_EQ(HS_ADD(h, "QZ"), 201);  // continues after the buffer the scan read
    ASSERT_EQ(HS_SET(h, "QZ"), 1);
    EXPECT_EQ(candidates(h), (std::vector<int>{50, 100, 150, 200, 201}));
    EXPECT_EQ(HS_CLOSE(h), 1);
}

// Passed to setDeletedHiding to keep deleted records hidden on every HS_NEXT.
bool hidingOn() {
    return true;
}

TEST_F(Hsx, DeletedRecordsHiddenOnlyWhileTheSwitchIsOn) {
    std::string file = path("d.hsx");
    ASSERT_EQ(HS_CLOSE(HS_CREATE(file, 10, 3, true, 2)), 1);
    int h = HS_OPEN(file, 10, 1);
    EXPECT_EQ(HS_ADD(h, "AB"), 1);
    EXPECT_EQ(HS_ADD(h, "AB", true), 2);
    EXPECT_EQ(HS_ADD(h, "AB"), 3);
    EXPECT_EQ(HS_CLOSE(h), 1);
    // Record 2 starts at 512 + 64; "AB" at size 64 sets only byte 12, so byte 0 shows the deletion
    // flag alone in bit 1, a bit no pair sets.
    EXPECT_EQ(readAll(file)[512 + 64], 0x80);

    h = HS_OPEN(file, 10, 3);
    ASSERT_EQ(HS_SET(h, "AB"), 1);
    // With the switch off, the deleted record is an ordinary candidate.
    EXPECT_EQ(candidates(h), (std::vector<int>{1, 2, 3}));
    setDeletedHiding(&hidingOn);
    ASSERT_EQ(HS_SET(h, "AB"), 1);
    EXPECT_EQ(candidates(h), (std::vector<int>{1, 3}));
    ASSERT_EQ(HS_SET(h, ""), 1);
    // Hiding applies to the all-zero search too, which every record otherwise matches.
    EXPECT_EQ(candidates(h), (std::vector<int>{1, 3}));
    HS_CLOSE(h);
}

TEST_F(Hsx, FailedReadSkipsTheRecordAndGoesOn) {
    std::string file = path("t.hsx");
    build(file, 1, std::vector<std::string>(200, "AB"), 1);
    int h = HS_OPEN(file, 1, 3);  // runs of 64 signatures
    ASSERT_EQ(HS_SET(h, "AB"), 1);
    fs::resize_file(file, 512 + 100 * 16);  // cut behind the engine's back
    // The first run, records 1..64, ends at byte 512 + 1024, still inside the 512 + 1600 left
    // after the cut.
    for (int i = 1; i <= 64; ++i) ASSERT_EQ(HS_NEXT(h), i);
    int failures = 0, n;
    while ((n = HS_NEXT(h)) != 0) {
        ASSERT_EQ(n, HS_ERR_READ);
        ++failures;
    }
    // every run from 65 on reaches past the cut, so each record fails once
    EXPECT_EQ(failures, 200 - 64);
    EXPECT_EQ(HS_CLOSE(h), 1);
}

TEST_F(Hsx, FailedWritesAreReported) {
    std::string file = path("w.hsx");
    ASSERT_EQ(HS_CLOSE(HS_CREATE(file, 1, 1, true, 2)), 1);
    int h = HS_OPEN(file, 1, 1);
    ASSERT_GE(h, 0);
    // Ignoring SIGXFSZ makes a write past the size limit fail with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 512 + 64 * 16;  // room for one buffer of signatures
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int last = 0;
    // Adds 1..128 succeed and the 129th fails, so the buffer holding 65..128 is written out only
    // when one more signature comes.
    for (int i = 1; i <= 128; ++i) ASSERT_EQ(last = HS_ADD(h, "AB"), i);
    EXPECT_EQ(HS_ADD(h, "AB"), HS_ERR_WRITE);  // the second buffer cannot be written
    // The 64 signatures are still pending, and HS_SET must write them before searching.
    EXPECT_EQ(HS_SET(h, "AB"), HS_ERR_WRITE);
    EXPECT_EQ(HS_CLOSE(h), HS_ERR_WRITE);
    EXPECT_EQ(HS_CLOSE(h), HS_ERR_HANDLE);  // freed all the same
    // Restores the limit so that later tests can write files again.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(last, 128);
}

// ------------------------------------------------------------ kept signatures

// Candidates of a search through a handle of its own in `mode`.
std::vector<int> candidates(const std::string& file, int mode, std::string_view text) {
    std::vector<int> out;
    int h = HS_OPEN(file, 10, mode);
    // A failed open comes back as a one-element list holding the negative code, which never equals
    // a list of record numbers.
    if (h < 0) return {h};
    // A refused search gives an empty list.
    if (HS_SET(h, text) == 1) out = candidates(h);
    HS_CLOSE(h);
    return out;
}

// Mode 2 reads the file run by run; mode 3 searches the kept signatures, the
// first time as it fills them, the second time from memory. Chunks of 4096
// records: 9,001 texts end in a partial chunk and a partial word.
TEST_F(Hsx, KeptSignaturesGiveTheCandidatesOfTheFile) {
    std::mt19937 rng(7);
    const std::string letters = "ABCDEFGH \xC0\xC1\xC2";
    std::vector<std::string> texts(9001);
    // Each text has 0 to 11 bytes from `letters`, including spaces and bytes above 127.
    for (auto& t : texts)
        for (std::size_t k = 0, n = rng() % 12; k < n; ++k) t += letters[rng() % letters.size()];
    // "" and "A" give the all-zero search; "GG A" keeps only the pair GG.
    const std::vector<std::string> queries = {"", "A", "AB", "BAD", "H\xC0", "CAFE", "GG A"};
    for (int keySize : {1, 2, 3}) {
        const std::string file = path(("k" + std::to_string(keySize) + ".hsx").c_str());
        // Every 37th record is marked deleted, so turning hiding on changes the results.
        build(file, keySize, texts, 10, 37);
        for (bool hide : {false, true}) {
            // Both switch states are tried on the same file, since HS_NEXT reads the switch on
            // each call.
            setDeletedHiding(hide ? &hidingOn : nullptr);
            for (const std::string& q : queries) {
                const std::vector<int> read = candidates(file, 2, q);
                // An empty list would make the comparisons prove nothing.
                ASSERT_FALSE(read.empty()) << q;
                // The first mode 3 search fills the kept signatures and the second reads them from
                // memory; both must equal the file read run by run.
                EXPECT_EQ(candidates(file, 3, q), read) << keySize << " " << hide << " " << q;
                EXPECT_EQ(candidates(file, 3, q), read) << keySize << " " << hide << " " << q;
            }
        }
    }
}

std::vector<int> setRecords(const std::vector<std::uint64_t>& bits) {
    std::vector<int> out;
    // Inverse of candidateBits' layout: bit b of word w is record w*64 + b + 1, so bit 3 of word 1
    // is record 68.
    for (std::size_t w = 0; w < bits.size(); ++w)
        for (int b = 0; b < 64; ++b)
            if (bits[w] >> b & 1) out.push_back(int(w * 64 + b + 1));
    return out;
}

// The candidates taken at once are the walk's: at a file's first search (read
// as it goes), its second (kept as it is read) and later ones (from memory),
// and after part of a walk.
TEST_F(Hsx, CandidateBitsAreTheCandidatesOfTheWalk) {
    std::mt19937 rng(11);
    const std::string letters = "ABCDEF \xC0\xC1";
    std::vector<std::string> texts(9001);
    for (auto& t : texts)
        for (std::size_t k = 0, n = rng() % 10; k < n; ++k) t += letters[rng() % letters.size()];
    for (int keySize : {1, 3}) {
        const std::string file = path(("b" + std::to_string(keySize) + ".hsx").c_str());
        // Every 41st record is marked deleted.
        build(file, keySize, texts, 10, 41);
        for (bool hide : {false, true}) {
            setDeletedHiding(hide ? &hidingOn : nullptr);
            for (const std::string q : {"", "AB", "CAFE", "\xC0\xC1 A"}) {
                const std::vector<int> walk = candidates(file, 2, q);
                // Three fresh handles on the unchanged file cover its first search, second search
                // and a later one.
                for (int search = 0; search < 3; ++search) {
                    const int h = HS_OPEN(file, 10, 3);
                    ASSERT_EQ(HS_SET(h, q), 1);
                    std::vector<std::uint64_t> bits;
                    EXPECT_EQ(candidateBits(h, bits), int(walk.size()));
                    // 9001 records need (9001 + 63) / 64 = 141 words, the last holding 41 bits.
                    EXPECT_EQ(bits.size(), (texts.size() + 63) / 64);
                    EXPECT_EQ(setRecords(bits), walk) << keySize << hide << q << search;
                    // candidateBits leaves the scan at the end, so the walk has nothing left.
                    EXPECT_EQ(HS_NEXT(h), 0);
                    // Half walked, the rest at once.
                    ASSERT_EQ(HS_SET(h, q), 1);
                    std::vector<int> rest(walk.begin() + std::ptrdiff_t(walk.size() / 2),
                                          walk.end());
                    // The first half is taken by HS_NEXT; candidateBits must then give only the
                    // records after that scan position.
                    for (std::size_t k = 0; k < walk.size() / 2; ++k)
                        ASSERT_EQ(HS_NEXT(h), walk[k]);
                    EXPECT_EQ(candidateBits(h, bits), int(rest.size()));
                    EXPECT_EQ(setRecords(bits), rest) << keySize << hide << q << search;
                    HS_CLOSE(h);
                }
            }
        }
    }
    std::vector<std::uint64_t> bits;
    // An unknown handle is refused before `bits` is touched.
    EXPECT_EQ(candidateBits(12345, bits), HS_ERR_HANDLE);
}

// Narrowing keeps a record when its signature holds a bit of every group,
// whatever the search set and the deletion flags, from the file as from memory.
TEST_F(Hsx, NarrowingKeepsTheRecordsThatHoldABitOfEveryGroup) {
    const std::vector<std::string> texts = {"AB", "XYBC", "ABC", "XY", "", "aby", "A BC", "CD"};
    const std::string file = path("n.hsx");
    // Records 3 and 6 are marked deleted and hiding is on, yet narrowing must keep them, since it
    // ignores the flags.
    build(file, 1, texts, 10, 3);
    setDeletedHiding(&hidingOn);
    // The pair space-Q sets no bit, so its group asks for nothing; 'b','y' folds to BY.
    const PairGroups groups = {{{'A', 'B'}, {'X', 'Y'}}, {{' ', 'Q'}}, {{'B', 'C'}, {'b', 'y'}}};
    const auto holds = [&](const std::string& text) {
        const Bytes sig = expectedSignature(text, 16);
        for (const auto& group : groups) {
            // `bits` records whether the group's pairs set any bit at all, `any` whether one of
            // them is set in the record too.
            bool any = false, bits = false;
            for (auto [a, b] : group) {
                const Bytes one = expectedSignature(std::string{char(a), char(b)}, 16);
                for (std::size_t i = 0; i < one.size(); ++i) {
                    bits = bits || one[i];
                    any = any || (one[i] & sig[i]);
                }
            }
            // A group whose pairs set no bit never rules a record out.
            if (bits && !any) return false;
        }
        return true;
    };
    std::vector<int> expected;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (i != 1 && holds(texts[i])) expected.push_back(int(i + 1));  // record 2 not asked for
    // Pins the hand result: "ABC" has AB and BC and "aby" has AB and BY; "AB" lacks BC and BY, and
    // "A BC" has no AB across the space.
    EXPECT_EQ(expected, (std::vector<int>{3, 6}));
    for (int search = 0; search < 3; ++search) {
        const int h = HS_OPEN(file, 10, 3);
        ASSERT_GE(h, 0);
        // Record 2's bit is cleared beforehand; narrowing only clears, so it stays out even though
        // "XYBC" holds XY and BC.
        std::vector<std::uint64_t> bits = {0xFF & ~0x2};
        EXPECT_EQ(narrowBits(h, groups, bits), 0);
        EXPECT_EQ(setRecords(bits), expected) << search;
        bits = {0xFF};
        // With no groups, nothing is cleared.
        EXPECT_EQ(narrowBits(h, {}, bits), 0);  // no group asks for anything
        EXPECT_EQ(bits[0], 0xFFu);
        HS_CLOSE(h);
    }
}

TEST_F(Hsx, AFileChangedOnDiskIsReadAfresh) {
    const std::string file = path("i54.hsx");
    build(file, 3, {"AB", "CD", "AB"});
    // The first mode 3 search reads the file.
    ASSERT_EQ(candidates(file, 3, "AB"), (std::vector<int>{1, 3}));

    // Rebuilt through the engine with as many records: the same size.
    build(file, 3, {"CD", "AB", "CD"});
    // The rebuilt file has the same length, yet the new signatures must be searched, not the
    // earlier ones.
    EXPECT_EQ(candidates(file, 3, "AB"), (std::vector<int>{2}));

    // Another size: a record appended behind the engine's back.
    {
        std::vector<char> sig(64, 0);
        sig[12] = 0x01;  // bit 104, the pair AB
        std::ofstream(file, std::ios::binary | std::ios::app).write(sig.data(), 64);
    }
    // The appended 64 bytes make record 4, holding AB, and change the length.
    EXPECT_EQ(candidates(file, 3, "AB"), (std::vector<int>{2, 4}));

    // The same size, only the time differs: record 1 rewritten to hold AB.
    const auto time = fs::last_write_time(file);
    {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(512 + 12);
        f.put(0x01);
    }
    // Moving the time a second ahead makes the time differ for certain, even where the write left
    // it within the same tick.
    fs::last_write_time(file, time + std::chrono::seconds(1));
    // Record 1, "CD", now also holds the AB bit, so it becomes a candidate.
    EXPECT_EQ(candidates(file, 3, "AB"), (std::vector<int>{1, 2, 4}));

    // A new file under the old name.
    fs::remove(file);
    // Removed and rebuilt under the same name, with one record.
    build(file, 3, {"AB"});
    EXPECT_EQ(candidates(file, 3, "AB"), (std::vector<int>{1}));
}

TEST(BufferSize, Kilobytes) {
    struct Case {
        int kb;
        std::size_t bytes;
    } cases[] = {{0, 16384},  {10, 10240},   {1, 1024}, {63, 64512},
                 {64, 64536}, {1000, 64536}, {-3, 512}, {2147483647, 64536}};
    // The result is kb * 1024 held to 512..64536, with 0 giving 16384: 64 gives 65536, lowered to
    // 64536, and -3 is raised to 512. INT_MAX also gives 64536.
    for (const auto& c : cases) EXPECT_EQ(Index::bufferBytes(c.kb), c.bytes) << c.kb;
}

TEST_F(Hsx, SnapshotGivesTheCandidatesOfASearch) {
    const std::string file = path("i11.hsx");
    const std::vector<std::string> texts = {"4711", "47", "", "1147", "AB C", "4711", "abc"};
    build(file, 1, texts);
    Snapshot snap;
    // load returns 0 on success, and count then equals the number of records built.
    ASSERT_EQ(snap.load(file), 0);
    EXPECT_EQ(snap.count(), texts.size());
    for (const char* search : {"4711", "47", "", "ABC", "x"}) {
        SCOPED_TRACE(search);
        int h = HS_OPEN(file, 10, 3);
        ASSERT_GE(h, 0);
        ASSERT_EQ(HS_SET(h, search), 1);
        const std::vector<int> expected = candidates(h);
        HS_CLOSE(h);
        const Query q = snap.query(search);
        std::vector<int> got;
        // The query is built once and each record is asked on its own; the list must equal
        // HS_NEXT's walk for the same search.
        for (std::uint32_t n = 1; n <= snap.count(); ++n)
            if (snap.candidate(n, q, false)) got.push_back(int(n));
        EXPECT_EQ(got, expected);
    }
    // A failed load returns HS_ERR_OPEN and leaves no records.
    EXPECT_EQ(snap.load(path("missing.hsx")), HS_ERR_OPEN);
    EXPECT_EQ(snap.count(), 0u);
}

}  // namespace
}  // namespace hsx
