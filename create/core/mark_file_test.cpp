/*
 * Tests the mark encoding. It checks the CRC against the standard check value and round trips of
 * the checked form, with and without passed runs. It checks that every single-byte change or
 * deletion is refused, that the unchecked three-line form is accepted, and that malformed lines
 * are refused even with a valid check.
 */
#include "create/core/mark_file.h"

#include <gtest/gtest.h>

namespace create {
namespace {

MarkFile journal() {
    // The fields in order: stage "between", 7 documents, 4 upper records, source 5, and passed
    // runs for records 2 and 4.
    return {"between", 7, 4, 5, std::vector<PassedRun>{{2, 2}, {4, 4}}};
}

TEST(MarkFile, KnownCheck) {
    EXPECT_EQ(crc32(""), 0u);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
}

TEST(MarkFile, WrittenFormReadsBack) {
    const std::string bytes = encodeMark(journal());
    // The one-record runs {2,2} and {4,4} are written as "2 4".
    EXPECT_EQ(bytes.substr(0, bytes.rfind("crc ")), "between\n7\n4\nsource 5\npassed 2 4\n");
    const auto m = decodeMark(bytes);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->checked);
    // Re-encoding the decoded mark must reproduce the same bytes.
    EXPECT_EQ(encodeMark(*m), bytes);
    const auto runs = decodeMark(encodeMark({"first", 3, 3, 10, std::vector<PassedRun>{{1, 4}}}));
    ASSERT_TRUE(runs && runs->passed);
    EXPECT_EQ(*runs->passed, (std::vector<PassedRun>{{1, 4}}));
    const auto none = decodeMark(encodeMark({"first", 3, 3, 10, std::vector<PassedRun>{}}));
    ASSERT_TRUE(none && none->passed);
    EXPECT_TRUE(none->passed->empty());
    const auto copy =
        decodeMark(encodeMark({.stage = "copy", .documents = 1, .upper = 1, .source = 9}));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->source, 9u);
    EXPECT_FALSE(copy->passed);
}

// Every byte of a written mark changed in turn, or dropped, is refused.
TEST(MarkFile, EveryChangedByteIsRefused) {
    const std::string bytes = encodeMark(journal());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (const int delta : {1, 0x20}) {
            std::string changed = bytes;
            // Flips the lowest bit, and bit 5, which switches the case of letters. The CRC or the
            // line layout must catch each change.
            changed[i] = char(changed[i] ^ delta);
            EXPECT_FALSE(decodeMark(changed)) << i << " " << delta;
        }
        EXPECT_FALSE(decodeMark(std::string(bytes).erase(i, 1))) << i;
    }
}

TEST(MarkFile, EarlierFormAndMalformedMarks) {
    const auto earlier = decodeMark("first\n2\n2\n");
    ASSERT_TRUE(earlier);
    EXPECT_FALSE(earlier->checked);
    EXPECT_EQ(earlier->documents, 2u);
    EXPECT_FALSE(earlier->source);
    // withCheck adds a correct crc line, so the cases below fail on their contents, not on the
    // check.
    const auto withCheck = [](std::string lines) {
        return lines + "crc " + [&] {
            char buf[9];
            std::snprintf(buf, sizeof buf, "%08x", crc32(lines));
            return std::string(buf);
        }() + "\n";
    };
    for (const std::string& bad :
         {std::string("first\n2\n"), std::string("first\n2\n2"), std::string("first\n2\n+2\n"),
          std::string("first\n2\n 2\n"), std::string("first\n99999999999\n2\n"),
          std::string("\n2\n2\n"), std::string("first\n2\n2\nsource 3\n"),
          withCheck("first\n2\n2\nsource x\n"), withCheck("first\n2\n2\npassed 1-\n"),
          withCheck("first\n2\n2\npassed  1\n"), withCheck("first\n2\n2\npassed 1 \n"),
          withCheck("first\n2\n2\npassed 1\nsource 3\n"), withCheck("first\n2\n2\nmore\n")}) {
        EXPECT_FALSE(decodeMark(bad)) << bad;
    }
    // Source followed by passed, in that order, with a valid check is accepted.
    EXPECT_TRUE(decodeMark(withCheck("first\n2\n2\nsource 3\npassed 1-2\n")));
}

}  // namespace
}  // namespace create
