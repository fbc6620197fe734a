// The result-list exports of the real search program after a real search
// over fixture collections whose kind codes are Cyrillic letters, Ё and ё
// first: the files, their pages, text and fonts, and what the PDFs render.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "arv3/opening_scenario_fixture.h"
#include "platform/pdf/testing/pdf_tools.h"
#include "platform/text/codepage.h"

namespace arv3::testing {
namespace {

namespace pt = pdf::testing;

// Ё, ё, А to Я, а to я (UTF-8).
std::vector<std::string> cyrillicLetters() {
    // The 64 single bytes 0xC0 to 0xFF are the Windows-1251 range А to я, so the list holds 66
    // letters, with Ё and ё at indices 0 and 1.
    std::vector<std::string> letters{"Ё", "ё"};
    for (int c = 0xC0; c <= 0xFF; ++c)
        letters.push_back(text::cp1251ToUtf8(std::string(1, static_cast<char>(c))));
    return letters;
}

// `count` documents of RU numbered from 1000001, each kind code one letter.
// An empty list still needs a collection: one SU document, which a search for
// RU does not find.
FixtureCollection collectionOf(int count) {
    const std::vector<std::string> letters = cyrillicLetters();
    FixtureCollection c;
    c.NAME = "Изобретения";
    // With count 0, one document is still written; it is an SU document, so the RU search finds
    // nothing.
    for (int i = 0; i < std::max(count, 1); ++i) {
        FixtureDocument d;
        d.F19 = count == 0 ? "SU" : "RU";
        d.F11 = std::to_string(1000001 + i);
        // Kind codes cycle through the 66 letters: row 7 gets Е, row 39 gets е, and row 67 gets ё
        // again.
        d.F13 = letters[static_cast<std::size_t>(i) % letters.size()];
        d.F51_1 = d.F51 = "A01B 1/00";
        d.F54 = "СПОСОБ " + std::to_string(i);
        c.documents.push_back(d);
    }
    return c;
}

struct Row {
    std::string ipc, number, kind;  // UTF-8, as the grid holds them
};

// Reads the dump's "row N: " lines and splits them at the first three tabs. The number keeps its
// padding spaces, as the grid shows it.
std::vector<Row> gridRows(const ScenarioResult& r) {
    std::vector<Row> rows;
    for (const std::string& l : r.lines) {
        if (l.rfind("row ", 0) != 0) continue;
        const std::string cells = l.substr(l.find(": ") + 2);
        const std::size_t a = cells.find('\t');
        const std::size_t b = cells.find('\t', a + 1);
        const std::size_t c = cells.find('\t', b + 1);
        rows.push_back(
            {cells.substr(0, a), cells.substr(a + 1, b - a - 1), cells.substr(b + 1, c - b - 1)});
    }
    return rows;
}

// Drops trailing spaces only; an all-space string becomes empty, because npos + 1 wraps to 0.
std::string trimmed(const std::string& s) {
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Millimetres to points, at 72 points per 25.4 mm: 20 mm is about 56.7 pt.
double mm(double v) {
    return v * 72 / 25.4;
}

// Where spisok.pdf puts row j (from 0): its page (from 1), the x of its kind
// code and the baseline, in points from the page's top left corner.
struct Place {
    int page;
    double kindX, baseline;
};
// The list has 100 rows per page in two columns of 50. Row 130 goes on page 2, left column at 90
// mm, baseline 20 + 5 * 30 = 170 mm; row 175 goes on page 2, right column at 200 mm, baseline 145
// mm.
Place placeOf(int j) {
    const int onPage = j % 100;
    const int line = onPage % 50;
    return {j / 100 + 1, mm(onPage < 50 ? 90 : 200), mm(20 + 5.0 * line)};
}

class Exports : public OpeningScenario, public ::testing::WithParamInterface<int> {
  protected:
    void checkList(const std::vector<Row>& rows) const {
        const std::string file = (program() / "spisok.pdf").string();
        const int n = static_cast<int>(rows.size());
        // At least one page, then one per started hundred: 0 and 100 rows give 1 page, 150 give 2.
        const int pages = std::max(1, (n + 99) / 100);
        ASSERT_EQ(pt::pageCount(file), pages);
        const auto fonts = pt::fonts(file);
        ASSERT_FALSE(fonts.empty());
        for (const auto& f : fonts) EXPECT_TRUE(f.embedded) << f.name;
        for (int p = 1; p <= pages; ++p) {
            const std::string text = pt::layoutText(file, p, p);
            EXPECT_NE(text.find("Страница " + std::to_string(p)), std::string::npos) << text;
            // Line k of the page: row k on the left, row k + 50 on the right.
            for (int j = 100 * (p - 1); j < std::min(n, 100 * (p - 1) + 50); ++j) {
                const std::string line = pt::lineWith(text, trimmed(rows[j].number));
                ASSERT_FALSE(line.empty()) << rows[j].number << "\n" << text;
                EXPECT_NE(line.find(rows[j].kind), std::string::npos) << line;
                if (j + 50 < n) {
                    EXPECT_GT(line.find(trimmed(rows[j + 50].number)),
                              line.find(trimmed(rows[j].number)))
                        << line;
                    EXPECT_NE(line.rfind(rows[j + 50].kind), line.find(rows[j].kind)) << line;
                }
            }
        }
        checkRendering(file, rows);
    }

    // Every kind-code cell has ink; Ё and ё have more than Е and е.
    void checkRendering(const std::string& file, const std::vector<Row>& rows) const {
        // Each page is rendered once, at 150 dpi, and reused for all its rows.
        std::map<int, pt::Raster> pages;
        std::map<std::string, int> inkOfKind;
        for (int j = 0; j < static_cast<int>(rows.size()); ++j) {
            const Place at = placeOf(j);
            if (!pages.count(at.page)) pages[at.page] = pt::render(file, at.page, 150);
            const pt::Raster& page = pages[at.page];
            ASSERT_GT(page.width, 0);
            // The box runs from 0.5 mm left of the kind to 8 mm right of it, and from 4.2 mm above
            // the baseline to 1.2 mm below it, tall enough for the dots of Ё.
            const int ink = page.ink(at.kindX - mm(0.5), at.baseline - mm(4.2), at.kindX + mm(8),
                                     at.baseline + mm(1.2));
            EXPECT_GT(ink, 0) << "row " << j + 1 << " kind " << rows[j].kind;
            // emplace keeps the first row's ink for each letter; later rows with the same kind do
            // not replace it.
            inkOfKind.emplace(rows[j].kind, ink);
        }
        // Compared only when both letters are listed: with 30 rows, е (row 39) is absent, so the ё
        // check is skipped.
        if (inkOfKind.count("Ё") && inkOfKind.count("Е")) {
            EXPECT_GT(inkOfKind["Ё"], inkOfKind["Е"]);
        }
        if (inkOfKind.count("ё") && inkOfKind.count("е")) {
            EXPECT_GT(inkOfKind["ё"], inkOfKind["е"]);
        }
    }

    void checkReport(const std::vector<Row>& rows) const {
        const std::string file = (program() / "test1.pdf").string();
        const int n = static_cast<int>(rows.size());
        // The report holds 63 rows a page: 64 rows give 2 pages, and 0 rows give 1 page marked "NO
        // CONTENT".
        ASSERT_EQ(pt::pageCount(file), std::max(1, (n + 62) / 63));
        const std::string text = pt::layoutText(file);
        if (n == 0) {
            EXPECT_NE(text.find("NO CONTENT"), std::string::npos);
        }
        if (n > 63) {
            EXPECT_NE(pt::layoutText(file, 2, 2).find("CTP.2"), std::string::npos);
        }
        for (const Row& r : rows) {
            // The trailing space makes a number match only when it is followed by a space, not as
            // the start of a longer token.
            const std::string line = pt::lineWith(text, trimmed(r.number) + " ");
            EXPECT_NE(line.find(r.kind), std::string::npos) << r.number << "\n" << line;
        }
        for (const auto& f : pt::fonts(file)) EXPECT_TRUE(f.embedded) << f.name;
    }

    void checkCsv(const std::vector<Row>& rows) const {
        std::string expected;
        // Cells are taken as the grid holds them, padding included, joined by commas and ended by
        // CRLF, and the whole file is compared as Windows-1251 bytes.
        for (const Row& r : rows) expected += r.ipc + "," + r.number + "," + r.kind + "\r\n";
        std::ifstream in(program() / "spisok.csv", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // A missing file reads as empty, which equals what an empty list expects.
        EXPECT_EQ(bytes, text::utf8ToCp1251(expected));
    }
};

TEST_P(Exports, OfTheListAfterASearch) {
    const int count = GetParam();
    FixtureSettings settings;
    settings.STR_MAS = 1000;
    write(settings, collectionOf(count));
    const ScenarioResult res =
        runScenario(runOpening("set Win_1 cmb_1 RU\npress Win_1 Button_S01\ndump Win_1 Grid_1\n"
                               "call TOPDF 1\ncall TOPDF2\ncall GRIDTOTXT\nclose Win_1\n"));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    const std::vector<Row> rows = gridRows(res);
    ASSERT_EQ(static_cast<int>(rows.size()), count) << outputOf(res);
    checkList(rows);
    checkReport(rows);
    checkCsv(rows);
    // Sorted so that the order in which the two PDFs were opened does not matter; the CSV is not
    // expected among them.
    std::vector<std::string> log = opened(2);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{fileUrl("spisok.pdf"), fileUrl("test1.pdf")}));
}

// 30 rows fill less than one column, 64 is one past a report page, 100 fills exactly one list
// page, and 150 needs a second page with a partly filled right column.
INSTANTIATE_TEST_SUITE_P(Rows, Exports, ::testing::Values(0, 30, 64, 100, 150));

TEST_F(Arv3Scenario, AMissingFontFileIsShownAndNothingWritten) {
    write({}, sample());
    fs::create_directories(root / "nofonts");
    // Both PDF exports run against an empty font folder; each must show one stop box naming the
    // missing DejaVuSans file in that folder, and neither PDF may be written.
    const ScenarioResult res =
        runScenario(run("call TOPDF2\ncall TOPDF 2\nclose Win_1\n", {},
                        {{"PDF_TEST_FONT_FOLDER", (root / "nofonts").string()}}));
    ASSERT_EQ(res.exitCode, 0) << outputOf(res);
    int boxes = 0;
    for (const std::string& l : res.lines) {
        if (l.rfind("box stop|", 0) != 0) continue;
        ++boxes;
        EXPECT_EQ(l.rfind("box stop||Ошибка создания PDF:\\nНе найден файл шрифта ", 0), 0u) << l;
        EXPECT_NE(l.find("nofonts/DejaVuSans"), std::string::npos) << l;
    }
    EXPECT_EQ(boxes, 2) << outputOf(res);
    EXPECT_FALSE(fs::exists(program() / "spisok.pdf"));
    EXPECT_FALSE(fs::exists(program() / "test2.pdf"));
}

}  // namespace
}  // namespace arv3::testing
