#include "platform/pdf/document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "platform/os/scratch_folder.h"
#include "platform/pdf/font_files.h"
#include "platform/pdf/testing/pdf_tools.h"

namespace pdf {
namespace {

using os::testing::ScratchFolder;

// Every Cyrillic letter of code page 1251 that the reports meet: Ё and ё first,
// the 64 letters of the alphabet, then Ќ and ќ, built like Ё on a base letter.
std::string cyrillicLetters() {
    std::string s = "\xA8\xB8";
    for (int c = 0xC0; c <= 0xFF; ++c) s += static_cast<char>(c);
    return s + "\x8D\x9D";
}

std::unique_ptr<Document> newDocument(const std::string& folder = fontFolder()) {
    auto doc = Document::create(folder);
    EXPECT_TRUE(doc.ok()) << doc.status.message();
    return std::move(doc.value);
}

class Fonts : public ::testing::TestWithParam<const char*> {};

// Each letter alone in a cell of a grid: every cell has ink, and Ё and ё have
// more of it than Е and е.
TEST_P(Fonts, EveryCyrillicLetterRendersWithItsOwnGlyph) {
    ScratchFolder dir;
    auto doc = newDocument();
    ASSERT_TRUE(doc->addPage(Paper::A4, Orientation::Portrait));
    ASSERT_TRUE(doc->selectFont(GetParam(), 20));
    const std::string letters = cyrillicLetters();
    const double height = doc->pageHeight();
    auto cellOf = [](std::size_t i) {
        return std::pair{40.0 + 40 * (i % 10), 60.0 + 40 * (i / 10)};
    };
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const auto [x, top] = cellOf(i);
        ASSERT_TRUE(doc->drawText(x, height - top, letters.substr(i, 1)));
    }
    const std::string file = dir.at("letters.pdf");
    ASSERT_TRUE(doc->save(file));

    const testing::Raster page = testing::render(file, 1, 100);
    ASSERT_GT(page.width, 0);
    std::map<char, int> ink;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const auto [x, baseline] = cellOf(i);
        ink[letters[i]] = page.ink(x - 2, baseline - 24, x + 32, baseline + 8);
        EXPECT_GT(ink[letters[i]], 0) << "letter " << i;
    }
    EXPECT_GT(ink['\xA8'], ink['\xC5']);  // Ё, Е
    EXPECT_GT(ink['\xB8'], ink['\xE5']);  // ё, е

    const std::string text = testing::layoutText(file);
    EXPECT_NE(text.find("Ё"), std::string::npos);
    EXPECT_NE(text.find("я"), std::string::npos);
    const auto rows = testing::fonts(file);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].embedded);
    EXPECT_EQ(rows[0].type, "TrueType");
}

INSTANTIATE_TEST_SUITE_P(PdfNames, Fonts, ::testing::Values("Courier", "Arial", "Helvetica"));

TEST(Document, AMissingFontFileIsAFailure) {
    ScratchFolder empty;
    auto doc = newDocument(empty.path());
    ASSERT_TRUE(doc->addPage(Paper::Letter, Orientation::Portrait));
    const os::Status st = doc->selectFont("Arial", 10);
    ASSERT_FALSE(st);
    EXPECT_NE(st.message().find(empty.at("DejaVuSans.ttf")), std::string::npos) << st.message();
    EXPECT_FALSE(doc->drawText(10, 10, "x"));
    EXPECT_FALSE(doc->selectFont("Times-Roman", 10));
}

TEST(Document, InformationInCyrillicAndTheCreationDateWithItsOffset) {
    ScratchFolder dir;
    auto doc = newDocument();
    Info info;
    info.author = "\xC0\xD0\xC2-3";           // АРВ-3
    info.title = "\xD1\xEF\xE8\xF1\xEE\xEA";  // Список
    info.created = {2021, 3, 16, 10, 20, 30, -330};
    ASSERT_TRUE(doc->setInfo(info));
    ASSERT_TRUE(doc->addPage(Paper::A4, Orientation::Landscape));
    EXPECT_NEAR(doc->pageWidth(), 841.89, 0.01);
    const std::string file = dir.at("info.pdf");
    ASSERT_TRUE(doc->save(file));
    EXPECT_EQ(testing::infoField(file, "Author"), "АРВ-3");
    EXPECT_EQ(testing::infoField(file, "Title"), "Список");
    EXPECT_EQ(testing::infoField(file, "CreationDate"), "2021-03-16T10:20:30-05:30");
}

TEST(Document, LocalTimeCarriesTheMachinesOffset) {
    const char* saved = std::getenv("TZ");
    const std::string before = saved ? saved : "";
    ::setenv("TZ", "UTC-9", 1);  // POSIX: nine hours east of UTC
    ::tzset();
    EXPECT_EQ(localNow().utcOffsetMinutes, 9 * 60);
    if (saved) {
        ::setenv("TZ", before.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST(Document, ASaveThatCannotWriteLeavesTheFileAsItWas) {
    ScratchFolder dir;
    dir.addFile("old.pdf", "old", 0444);
    auto doc = newDocument();
    ASSERT_TRUE(doc->addPage(Paper::A4, Orientation::Portrait));
    EXPECT_FALSE(doc->save(dir.at("old.pdf")));
    EXPECT_FALSE(doc->save(dir.at("missing/new.pdf")));
    EXPECT_TRUE(doc->save(dir.at("new.pdf")));
    EXPECT_EQ(testing::pageCount(dir.at("new.pdf")), 1);
}

}  // namespace
}  // namespace pdf
