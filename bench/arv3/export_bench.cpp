// Speed of the result-list exports over a long list, written to files and not
// opened: TOPDF 1, TOPDF2 and GRIDTOTXT, each as the median of repeated runs
// beside a baseline doing the same output bare: a libharu loop drawing the
// same lines with the same font and compression, and one write of the same
// CSV bytes. Prints the ratios, never judges them.
//
//   export_bench [rows (10000)] [runs (7)]
#include <hpdf.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "arv3/core/result_export.h"
#include "platform/pdf/font_files.h"

namespace {

namespace fs = std::filesystem;
using arv3::ExportRow;
using Clock = std::chrono::steady_clock;

// Builds n rows of three cells: "A61K 31/" plus i mod 100, "RU " plus 2000000 + i padded with
// spaces to 12 characters, and a kind whose first byte cycles through 64 values. Row 5, for
// example, is "A61K 31/5", "RU 2000005" followed by five spaces, and the byte 0xC5 followed by
// '1'.
std::vector<ExportRow> listOf(int n) {
    std::vector<ExportRow> rows;
    for (int i = 0; i < n; ++i) {
        std::string number = std::to_string(2000000 + i);
        number.resize(12, ' ');
        const char kind[] = {static_cast<char>(0xC0 + i % 64), '1', 0};  // А1, Б1, ...
        rows.push_back({"A61K 31/" + std::to_string(i % 100), "RU " + number, kind});
    }
    return rows;
}

// Runs work the given number of times and returns the middle of the sorted times (the upper of the
// two middle ones for an even count), so one slow run, such as a first run, does not move the
// figure.
double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// One libharu document set up for the baselines: every stream compressed, the CP1251 encoder, and
// a TrueType font from the program's font folder, embedded through the HPDF_TRUE argument. save
// writes the file and frees the document, so a Bare must not be used after it.
struct Bare {
    HPDF_Doc doc;
    HPDF_Font font;
    explicit Bare(const char* file) {
        doc = HPDF_New(nullptr, nullptr);
        HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
        HPDF_SetCurrentEncoder(doc, "CP1251");
        const std::string path = pdf::fontFolder() + "/" + file;
        font = HPDF_GetFont(doc, HPDF_LoadTTFontFromFile(doc, path.c_str(), HPDF_TRUE), "CP1251");
    }
    HPDF_Page page(HPDF_PageSizes size, float fontSize) {
        HPDF_Page p = HPDF_AddPage(doc);
        HPDF_Page_SetSize(p, size, HPDF_PAGE_PORTRAIT);
        HPDF_Page_SetFontAndSize(p, font, fontSize);
        return p;
    }
    // Each string is its own text object between BeginText and EndText, positioned in points from
    // the lower-left corner of the page.
    static void text(HPDF_Page p, double x, double y, const std::string& s) {
        HPDF_Page_BeginText(p);
        HPDF_Page_TextOut(p, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), s.c_str());
        HPDF_Page_EndText(p);
    }
    void save(const char* file) {
        HPDF_SaveToFile(doc, file);
        HPDF_Free(doc);
    }
};

// The report's pages as a bare loop: header, rule and 63 rows a page.
void bareReport(const std::vector<ExportRow>& rows) {
    Bare b("DejaVuSansMono.ttf");
    const double pitch = 9 * 1.3;
    HPDF_Page p = nullptr;
    int line = 99, page = 0;
    for (const ExportRow& r : rows) {
        if (line > 64) {
            p = b.page(HPDF_PAGE_SIZE_A4, 9);
            // The page number's x, 87 × 9 / 1.666 + 30, is about 500 points. The rule half a pitch
            // below it runs from x 30 to 99 × 9 / 1.666 + 30, about 565.
            Bare::text(p, 87 * 9 / 1.666 + 30, 841.89 - 30, "CTP." + std::to_string(++page));
            HPDF_Page_SetLineWidth(p, 0.2f);
            HPDF_Page_MoveTo(p, 30, static_cast<HPDF_REAL>(841.89 - 30 - 0.5 * pitch));
            HPDF_Page_LineTo(p, static_cast<HPDF_REAL>(99 * 9 / 1.666 + 30),
                             static_cast<HPDF_REAL>(841.89 - 30 - 0.5 * pitch));
            HPDF_Page_Stroke(p);
            line = 2;
        }
        Bare::text(p, 30, 841.89 - 30 - line++ * pitch, r[0] + "  " + r[1] + "  " + r[2]);
    }
    b.save("bare1.pdf");
}

// The two-column list as a bare loop.
void bareList(const std::vector<ExportRow>& rows) {
    Bare b("DejaVuSans.ttf");
    // Converts millimetres to points. 792 is the US Letter height in points, so y = 792 - mm(v)
    // places a line v millimetres below the top.
    const auto mm = [](double v) { return v * 72 / 25.4; };
    const double xs[6] = {14, 55, 90, 124, 165, 200};
    const std::size_t n = rows.size();
    for (std::size_t first = 0; first < n; first += 100) {
        HPDF_Page p = b.page(HPDF_PAGE_SIZE_LETTER, 10);
        Bare::text(p, mm(190), 792 - mm(10), "\xD1\xF2\xF0\xE0\xED\xE8\xF6\xE0 1");
        Bare::text(p, 0, 792 - mm(12), std::string(150, '_'));
        for (std::size_t k = 0; k < 50 && first + k < n; ++k) {
            const double y = 792 - mm(20 + 5.0 * static_cast<double>(k));
            for (int block = 0; block < 2; ++block) {
                const std::size_t j = first + k + 50 * static_cast<std::size_t>(block);
                if (j >= n) break;
                for (int c = 0; c < 3; ++c) Bare::text(p, mm(xs[3 * block + c]), y, rows[j][c]);
            }
        }
    }
    b.save("bare2.pdf");
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    // A folder per process id, so concurrent runs do not overwrite each other's files; once it is
    // current, the exports and baselines write into it by relative name.
    const fs::path folder =
        fs::temp_directory_path() / ("export_bench." + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    const std::vector<ExportRow> rows = listOf(n);
    const arv3::ExportOptions toFile{.open = {}};
    // Made once, outside the timing.
    const std::string csv = arv3::listCsv(rows);

    struct Figure {
        const char* name;
        std::function<void()> ours, bare;
    };
    const Figure figures[] = {
        {"TOPDF 1", [&] { (void)arv3::TOPDF(1, rows, toFile); }, [&] { bareReport(rows); }},
        {"TOPDF2", [&] { (void)arv3::TOPDF2(rows, toFile); }, [&] { bareList(rows); }},
        {"GRIDTOTXT", [&] { arv3::GRIDTOTXT(rows); },
         [&] {
             std::FILE* f = std::fopen("bare.csv", "wb");
             std::fwrite(csv.data(), 1, csv.size(), f);
             std::fclose(f);
         }},
    };
    std::printf("rows %d, runs %d, files in %s\n", n, runs, folder.c_str());
    std::printf("%-10s %12s %12s %8s\n", "export", "median ms", "baseline ms", "ratio");
    for (const Figure& f : figures) {
        // Each export is timed before its baseline, each over its own runs; a ratio above 1 means
        // the export took longer than the bare output.
        const double ours = medianMs(runs, f.ours);
        const double bare = medianMs(runs, f.bare);
        std::printf("%-10s %12.1f %12.1f %8.2f\n", f.name, ours, bare, ours / bare);
    }
    // Expects the exports to have left test1.pdf and spisok.pdf in the current folder; file_size
    // throws if either is missing.
    std::printf("sizes: test1.pdf %ju, bare1.pdf %ju, spisok.pdf %ju, bare2.pdf %ju bytes\n",
                fs::file_size("test1.pdf"), fs::file_size("bare1.pdf"), fs::file_size("spisok.pdf"),
                fs::file_size("bare2.pdf"));
    // Leaves the folder before deleting it, so the process does not sit in a removed directory.
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
    return 0;
}
