// What tests read back from a PDF file through the poppler tools (pdfinfo,
// pdftotext, pdffonts, pdftoppm): its pages, its text as laid out, its fonts
// and a grey rendering of a page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pdf::testing {

// "Pages:" of pdfinfo; -1 when the file cannot be read.
int pageCount(const std::string& file);

// A field of pdfinfo -isodates ("Title", "CreationDate", ...), UTF-8; empty when
// missing.
std::string infoField(const std::string& file, const std::string& field);

// pdftotext -layout of the pages from `first` to `last` (0: all), UTF-8, pages
// separated by form feeds.
std::string layoutText(const std::string& file, int first = 0, int last = 0);

// The line of a text that holds `needle`; empty when none does.
std::string lineWith(const std::string& text, const std::string& needle);

struct FontRow {
    std::string name;
    std::string type;
    bool embedded = false;
};
std::vector<FontRow> fonts(const std::string& file);

// One page rendered in grey.
struct Raster {
    int width = 0;
    int height = 0;
    double dpi = 0;
    std::vector<std::uint8_t> pixels;  // row by row, 0 black to 255 white

    // Dark pixels (below 128) inside a box given in points from the page's top
    // left corner.
    int ink(double left, double top, double right, double bottom) const;
};
// Empty (width 0) when the page cannot be rendered.
Raster render(const std::string& file, int page, double dpi);

}  // namespace pdf::testing
