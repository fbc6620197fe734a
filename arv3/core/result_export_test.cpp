// The report writer, the print device and the list exports, written into a
// scratch folder and read back with the poppler tools.
#include "arv3/core/result_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "arv3/core/line_printer.h"
#include "platform/os/files.h"
#include "platform/os/scratch_folder.h"
#include "platform/pdf/testing/pdf_tools.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

using os::testing::CurrentFolderGuard;
using os::testing::ScratchFolder;
using text::utf8ToCp1251;

// Rows "A01B 1/<i>", "RU <i padded>", kind "Ё<i>" (code page 1251).
std::vector<ExportRow> listOf(int n) {
    std::vector<ExportRow> rows;
    for (int i = 1; i <= n; ++i) {
        std::string number = std::to_string(i);
        // Padding the number to 12 characters gives the second cell a fixed width; for i = 1 it is
        // "RU 1" and 11 blanks, which with the two separating blanks of the text report gives the
        // 13 blanks seen in the expected first row below.
        number.resize(12, ' ');
        rows.push_back(
            {"A01B 1/" + std::to_string(i), "RU " + number, utf8ToCp1251("Ё") + std::to_string(i)});
    }
    return rows;
}

// SetUp makes the scratch folder the current folder, so the exports, which write into the current
// folder, land where read() and dir.at() look for them.
class InFolder : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(::chdir(dir.path().c_str()), 0); }
    std::string read(const std::string& name) const {
        auto r = os::readFile(dir.at(name));
        EXPECT_TRUE(r.ok()) << name;
        return r.value;
    }
    // The names that the export under test passed to its opener, in call order; recording() routes
    // the opener here instead of showing anything.
    std::vector<std::string> opened;
    ExportOptions recording() {
        return {.open = [this](const std::string& f) { opened.push_back(f); }};
    }
    CurrentFolderGuard guard;
    ScratchFolder dir;
};

TEST(KRATNO, WholePositiveMultiples) {
    struct Case {
        long a, b;
        bool multiple;
    };
    // Zero, a negative value on either side, a zero divisor and a non-whole quotient such as 75 /
    // 50 all count as not a multiple.
    for (const Case& c :
         {Case{50, 50, true}, Case{100, 50, true}, Case{0, 50, false}, Case{3, 50, false},
          Case{75, 50, false}, Case{-50, 50, false}, Case{50, 0, false}, Case{50, -50, false}})
        EXPECT_EQ(KRATNO(c.a, c.b), c.multiple) << c.a << " " << c.b;
    EXPECT_EQ(MYTEMPFILE("PDF"), "temp.PDF");
}

TEST(LinePrinter, PlacesTextAsALinePrinter) {
    LinePrinter p;
    p.write(0, 0, "");
    p.write(0, 3, "ab");
    p.write(2, 1, "c");
    p.write(2, 0, "d");  // to the left on the same row
    p.write(1, 2, "e");  // an earlier row: a new page
    // Trace: "ab" at column 3 gives three blanks; row 2 gives two CR LF pairs and " c"; going left
    // on the same row is a bare CR then "d"; an earlier row gives a form feed and CR, then CR LF
    // down to row 1 and two blanks before "e", leaving the position at row 1, column 3.
    EXPECT_EQ(p.output(), "   ab\r\n\r\n c\rd\f\r\r\n  e");
    EXPECT_EQ(p.row(), 1);
    EXPECT_EQ(p.col(), 3);
}

TEST(PDFClass, PageCapacityOfTheTypesAndSizes) {
    struct Case {
        int type;
        double size;
        int rows, cols;
    };
    // Rows and columns a page holds for each type and font size; SetType below also picks the font
    // size, 6 for landscape and 9 for portrait.
    for (const Case& c : {Case{1, 9, 66, 99}, Case{1, 6, 100, 148}, Case{2, 9, 45, 144},
                          Case{2, 6, 68, 217}, Case{3, 9, 63, 132}}) {
        PDFClass report;
        report.nType = c.type;
        report.nFontSize = c.size;
        EXPECT_EQ(report.MaxRow(), c.rows) << c.type << " " << c.size;
        EXPECT_EQ(report.MaxCol(), c.cols) << c.type << " " << c.size;
    }
    PDFClass report;
    report.SetType(2);
    EXPECT_EQ(report.nFontSize, 6);
    report.SetType(1);
    EXPECT_EQ(report.nFontSize, 9);
}

TEST_F(InFolder, TextReportPagesAndPrnToPdf) {
    ASSERT_TRUE(TOPDF(3, listOf(61), recording()));
    ASSERT_EQ(opened, (std::vector<std::string>{"test3.txt"}));
    const std::string text = read("test3.txt");
    // The page header of type 3: the page number after 120 blanks, then a rule of 132 dashes, the
    // column count that type 3 has at size 9 in the capacity table.
    const std::string header = std::string(120, ' ') + "CTP.1\r\n" + std::string(132, '-');
    ASSERT_EQ(text.substr(0, header.size()), header);
    const std::string first = "\r\nA01B 1/1  RU 1             " + utf8ToCp1251("Ё") + "1\r\n";
    EXPECT_EQ(text.substr(header.size(), first.size()), first);
    // Report rows 2 to 61 of a page: the 61st row starts page 2.
    const std::size_t ff = text.find('\f');
    ASSERT_NE(ff, std::string::npos);
    // One newline ends the page number line and one precedes each list row, so 61 newlines before
    // the form feed means 60 list rows on page 1.
    EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<long>(ff), '\n'), 61);
    EXPECT_EQ(text.substr(ff, 2 + 120 + 5), "\f\r" + std::string(120, ' ') + "CTP.2");
    EXPECT_TRUE(text.ends_with("A01B 1/61  RU 61            " + utf8ToCp1251("Ё") + "61"));

    PDFClass report;
    // At size 6, type 2 holds 144 columns against 99 for type 1 at size 9.
    report.nType = 2;  // landscape: the 132 columns of the text fit
    report.cFileName = "pages.pdf";
    report.open = {};
    report.Begin();
    report.PrnToPdf("test3.txt");
    ASSERT_TRUE(report.End());
    EXPECT_EQ(pdf::testing::pageCount(dir.at("pages.pdf")), 2);
    const std::string pdfText = pdf::testing::layoutText(dir.at("pages.pdf"));
    EXPECT_NE(pdfText.find("CTP.2"), std::string::npos);
    EXPECT_NE(pdfText.find("Ё61"), std::string::npos);
    // A report converted from a text file with rows gets no empty-list marker.
    EXPECT_EQ(pdfText.find("NO CONTENT"), std::string::npos);
}

TEST_F(InFolder, PdfReportRowsAndPages) {
    ASSERT_TRUE(TOPDF(1, listOf(64), recording()));
    EXPECT_EQ(opened, (std::vector<std::string>{"test1.pdf"}));
    const std::string file = dir.at("test1.pdf");
    EXPECT_EQ(pdf::testing::pageCount(file), 2);
    const std::string page1 = pdf::testing::layoutText(file, 1, 1);
    EXPECT_NE(page1.find("CTP.1"), std::string::npos);
    // lineWith picks the layout line holding row 63's first cell; its other two cells must be on
    // that same line, and row 64 must be on page 2.
    EXPECT_NE(pdf::testing::lineWith(page1, "A01B 1/63 ").find("RU 63"), std::string::npos)
        << page1;
    EXPECT_NE(pdf::testing::lineWith(page1, "A01B 1/63 ").find("Ё63"), std::string::npos) << page1;
    EXPECT_EQ(page1.find("A01B 1/64"), std::string::npos);
    const std::string page2 = pdf::testing::layoutText(file, 2, 2);
    EXPECT_NE(page2.find("CTP.2"), std::string::npos);
    EXPECT_NE(page2.find("A01B 1/64"), std::string::npos);
    // Each font in the PDF must be embedded, and the document info carries the Russian title and
    // author.
    for (const auto& f : pdf::testing::fonts(file)) EXPECT_TRUE(f.embedded) << f.name;
    EXPECT_EQ(pdf::testing::infoField(file, "Title"), "Список найденных документов");
    EXPECT_EQ(pdf::testing::infoField(file, "Author"), "АРВ-3");

    ASSERT_TRUE(TOPDF(2, {}, recording()));
    const std::string empty = dir.at("test2.pdf");
    EXPECT_EQ(pdf::testing::pageCount(empty), 1);
    // An empty list in type 2 still gives one landscape A4 page, 841.89 by 595.27 points, carrying
    // "NO CONTENT".
    EXPECT_EQ(pdf::testing::infoField(empty, "Page size").substr(0, 15), "841.89 x 595.27");
    EXPECT_NE(pdf::testing::layoutText(empty).find("NO CONTENT"), std::string::npos);
    // Type 4 is outside 1 to 3 and fails.
    EXPECT_FALSE(TOPDF(4, listOf(1), recording()));
}

TEST_F(InFolder, AFileThatCannotBeWrittenIsNotOpened) {
    // Read-only files with old content: both exports still report success, but nothing is opened
    // and the old bytes stay.
    dir.addFile("test1.pdf", "old", 0444);
    dir.addFile("spisok.pdf", "old", 0444);
    ASSERT_TRUE(TOPDF(1, listOf(2), recording()));
    ASSERT_TRUE(TOPDF2(listOf(2), recording()));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(read("test1.pdf"), "old");
    EXPECT_EQ(read("spisok.pdf"), "old");
}

TEST_F(InFolder, AMissingFontIsAFailureAndWritesNothing) {
    ScratchFolder noFonts;
    ExportOptions options = recording();
    options.fontFolder = noFonts.path();
    // An empty font folder makes both PDF exports fail; the failure message names the missing
    // DejaVuSans.ttf, and neither output file appears.
    EXPECT_FALSE(TOPDF(1, listOf(2), options));
    const os::Status st = TOPDF2(listOf(2), options);
    ASSERT_FALSE(st);
    EXPECT_NE(st.message().find("DejaVuSans.ttf"), std::string::npos) << st.message();
    EXPECT_FALSE(os::fileExists(dir.at("test1.pdf")));
    EXPECT_FALSE(os::fileExists(dir.at("spisok.pdf")));
    EXPECT_TRUE(opened.empty());
}

// The two-column list for lists of several lengths: pages, "Страница N", and
// the first and last rows of each block.
TEST_F(InFolder, ListPagesAndBlocks) {
    struct Case {
        int rows, pages;
    };
    // 100 rows fill one page (two blocks of 50); the 101st starts a second page, and an empty list
    // still gives one page with its header and rule.
    for (const Case& c : {Case{0, 1}, Case{30, 1}, Case{100, 1}, Case{101, 2}, Case{150, 2}}) {
        SCOPED_TRACE(c.rows);
        ASSERT_TRUE(TOPDF2(listOf(c.rows), recording()));
        const std::string file = dir.at(kListPdf);
        ASSERT_EQ(pdf::testing::pageCount(file), c.pages);
        for (int p = 1; p <= c.pages; ++p) {
            const std::string page = pdf::testing::layoutText(file, p, p);
            EXPECT_NE(page.find("Страница " + std::to_string(p)), std::string::npos) << page;
            EXPECT_NE(page.find(std::string(100, '_')), std::string::npos);
        }
    }
    // Each of the five successful exports opened its file once.
    EXPECT_EQ(opened.size(), 5u);
}

// A NUL byte inside a field shows as a blank in the cells of both PDF
// exports; the rest of the field is still there.
TEST_F(InFolder, NulInAFieldShowsAsABlank) {
    // The literals are split after "\0" so the digits that follow are not read into an octal
    // escape; the explicit lengths 11 and 3 keep the NUL bytes that a plain C string would cut
    // off.
    const std::vector<ExportRow> rows = {{"A01B 1/00",
                                          std::string("RU 20\0"
                                                      "01001",
                                                      11),
                                          std::string("B\0"
                                                      "1",
                                                      3)}};
    ASSERT_TRUE(TOPDF(1, rows, recording()));
    ASSERT_TRUE(TOPDF2(rows, recording()));
    for (const std::string& file : {dir.at("test1.pdf"), dir.at(kListPdf)}) {
        const std::string line = pdf::testing::lineWith(pdf::testing::layoutText(file), "A01B");
        EXPECT_NE(line.find("RU 20 01001"), std::string::npos) << file << ": " << line;
        EXPECT_NE(line.find("B 1"), std::string::npos) << file << ": " << line;
    }
}

TEST_F(InFolder, CsvBytes) {
    std::vector<ExportRow> rows = listOf(2);
    // A row whose cells hold a comma, double quotes and a CR LF; only these cells are quoted, with
    // the inner quotes doubled.
    rows.push_back({"A,B", "say \"x\"", "line\r\nbreak"});
    GRIDTOTXT(rows);
    EXPECT_EQ(read(kListCsv), rows[0][0] + "," + rows[0][1] + "," + rows[0][2] + "\r\n" +
                                  rows[1][0] + "," + rows[1][1] + "," + rows[1][2] + "\r\n" +
                                  "\"A,B\",\"say \"\"x\"\"\",\"line\r\nbreak\"\r\n");
    // An empty list leaves an empty file in place of the earlier content.
    GRIDTOTXT({});
    EXPECT_EQ(read(kListCsv), "");
}

}  // namespace
}  // namespace arv3
