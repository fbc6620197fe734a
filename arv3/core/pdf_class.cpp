/*
 * Implements the report writer over two outputs. Types 1 and 2 draw in points through a
 * pdf::Document, and type 3 places text through the LinePrinter. Report rows and columns become
 * points through the font size, line height and margin. The first failing PDF call is kept in
 * status_, and drawing() then turns later PDF drawing off. Callers run Begin, then pages and
 * drawing, then End, which saves the file, opens it and drops the document.
 */
#include "arv3/core/pdf_class.h"

#include <cmath>

#include "platform/os/desktop_open.h"
#include "platform/os/files.h"
#include "platform/pdf/font_files.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

// libharu's A4, in points.
constexpr double kA4Short = 595.276;
constexpr double kA4Long = 841.89;

constexpr int kPrinterRows = 63;
constexpr int kPrinterColumns = 132;

// INT of the page formulas: the fraction cut off towards zero.
int whole(double v) {
    return static_cast<int>(std::trunc(v));
}

}  // namespace

std::string MYTEMPFILE(const std::string& extension) {
    return "temp." + extension;
}

void openWithDesktop(const std::string& file) {
    (void)os::openFile(file);  // a desktop without a handler opens nothing
}

std::string PDFClass::defaultAuthor() {
    return text::utf8ToCp1251("АРВ-3");
}

void PDFClass::keep(const os::Status& st) {
    // Only the first failure is kept, and later results never replace it.
    if (status_.ok() && !st.ok()) status_ = st;
}

void PDFClass::AddPage() {
    if (drawing()) {
        keep(oPdf->addPage(pdf::Paper::A4,
                           nType == 1 ? pdf::Orientation::Portrait : pdf::Orientation::Landscape));
        if (status_.ok()) keep(oPdf->selectFont(cFontName, nFontSize));
        ++nPdfPage;
    }
    nRow = 0;
}

double PDFClass::RowToPDFRow(double row) const {
    const double height = nType == 1 ? kA4Long : kA4Short;
    // Row 0 sits at the top margin. With type 1 defaults (9 pt, 1.3, 30), row 10 lies at 841.89 −
    // 30 − 117 = 694.89 points.
    return height - nMargin - row * nFontSize * nLineHeight;
}

double PDFClass::ColToPDFCol(double col) const {
    // A column is nFontSize / 1.666 points wide. At 9 pt, column 10 is 54.02 + 30, about 84 points
    // from the left edge.
    return col * nFontSize / 1.666 + nMargin;
}

int PDFClass::MaxRow() const {
    if (!isPdf()) return kPrinterRows;
    const double height = nType == 1 ? kA4Long : kA4Short;
    // With type 1 defaults, (841.89 − 60) / 11.7 = 66.8, which gives 66 rows.
    return whole((height - 2 * nMargin) / (nFontSize * nLineHeight));
}

int PDFClass::MaxCol() const {
    if (!isPdf()) return kPrinterColumns;
    const double width = nType == 1 ? kA4Short : kA4Long;
    // For type 2 at size 6, (841.89 − 60) / 6 × 1.666 = 217.1, which gives 217 columns.
    return whole((width - 2 * nMargin) / nFontSize * 1.666);
}

void PDFClass::DrawText(double row, double col, const std::string& text, const TextStyle& style) {
    nCol = col + static_cast<double>(text.size());
    if (!isPdf()) {
        printer_.write(whole(row), whole(col), text);
        return;
    }
    if (!drawing()) return;
    keep(oPdf->selectFont(style.font.empty() ? cFontName : style.font,
                          style.size > 0 ? style.size : nFontSize));
    if (style.color) keep(oPdf->setColor(*style.color));
    const double angle = style.angle.value_or(nAngle) * 3.141592 / 180;
    if (status_.ok()) keep(oPdf->drawText(ColToPDFCol(col), RowToPDFRow(row), text, angle));
    if (style.color) keep(oPdf->setColor({0, 0, 0}));
}

void PDFClass::DrawLine(double row1, double col1, double row2, double col2, double width) {
    if (!isPdf()) {
        // Halves away from zero, as std::round does.
        const int row = static_cast<int>(std::round(row1));
        const int col = static_cast<int>(std::round(col1));
        // The length is col2 truncated minus col1 rounded. A length of zero or less writes an
        // empty text, which still moves the print head to (row, col).
        const int count = whole(col2) - col;
        printer_.write(row, col, std::string(count > 0 ? static_cast<std::size_t>(count) : 0, '-'));
        nCol = printer_.col();
        return;
    }
    if (!drawing()) return;
    keep(oPdf->drawLine(ColToPDFCol(col1), RowToPDFRow(row1), ColToPDFCol(col2), RowToPDFRow(row2),
                        width));
}

void PDFClass::DrawRectangle(double row, double col, double width, double height, double penWidth,
                             int fillType, std::optional<pdf::Color> color) {
    if (!drawing()) return;
    if (color) keep(oPdf->setColor(*color));
    const double w = width * nFontSize / 1.666;
    const double h = height * nFontSize;
    const pdf::Fill fill = fillType == 1   ? pdf::Fill::Outline
                           : fillType == 2 ? pdf::Fill::Filled
                                           : pdf::Fill::FilledOutline;
    if (status_.ok())
        keep(oPdf->drawRectangle(ColToPDFCol(col), RowToPDFRow(row) - h, w, h, penWidth, fill));
    if (color) keep(oPdf->setColor({0, 0, 0}));
}

void PDFClass::DrawImage(const std::string& file, double row, double col, double width,
                         double height) {
    if (!drawing()) return;
    keep(oPdf->drawJpeg(file, ColToPDFCol(col), RowToPDFRow(row), whole(width * nFontSize / 2),
                        height * nFontSize));
}

void PDFClass::Cancel() {
    if (isPdf()) oPdf.reset();
}

void PDFClass::PrnToPdf(const std::string& file) {
    // An unreadable file reads as empty, and an empty page is skipped.
    const os::Result<std::string> read = os::readFile(file);
    // The appended form feed makes the last page end the same way as the others.
    const std::string text = (read.ok() ? read.value : std::string()) + '\f';
    std::size_t start = 0;
    for (std::size_t ff = text.find('\f'); ff != std::string::npos;
         start = ff + 1, ff = text.find('\f', start)) {
        std::string page = text.substr(start, ff - start) + "\r\n";
        // With its CR LF added, a page of 5 bytes or fewer held at most 3 bytes of its own, and it
        // is skipped.
        if (page.size() <= 5) continue;
        // Drops the CR that follows a form feed written as FF CR, which is how LinePrinter starts
        // a page.
        if (page.front() == '\r') page.erase(0, 1);
        AddPage();
        int k = 1;
        for (std::size_t at = 0, end = page.find("\r\n"); end != std::string::npos;
             at = end + 2, end = page.find("\r\n", at)) {
            DrawText(k++, 0, page.substr(at, end - at));
        }
    }
}

void PDFClass::SetType(std::optional<int> type) {
    if (type) nType = *type;
    nFontSize = nType == 1 ? 9 : 6;
}

void PDFClass::PageHeader() {
    ++nPageNumber;
    nRow = 0;
    AddPage();
    // For type 3, writing at row 0 from a later row makes the printer emit the form feed that
    // begins the page. For PDF this draws an empty text.
    DrawText(0, 0, "");
    // Centring example: with 132 columns and a 20-byte header, the header starts at column 56.
    DrawText(0, (MaxCol() - static_cast<double>(cHeader.size())) / 2, cHeader);
    DrawText(0, MaxCol() - 12, "CTP." + std::to_string(nPageNumber));
    DrawLine(0.5, 0, 0.5, MaxCol());
    nRow = 2;
    nCol = 0;
}

void PDFClass::MaxRowTest(double reserve) {
    // A page starts once nRow passes MaxRow − 2 − reserve, and the initial 999 trips this on the
    // first call. With 66 rows and no reserve, row 65 triggers it.
    if (nRow > MaxRow() - 2 - reserve) PageHeader();
}

void PDFClass::SetInfo(const std::string& author, const std::string& creator,
                       const std::string& title, std::optional<std::string> subject) {
    if (!drawing()) return;
    keep(oPdf->setInfo({.author = author,
                        .creator = creator,
                        .title = title,
                        .subject = subject.value_or(title),
                        .created = pdf::localNow()}));
}

void PDFClass::Begin() {
    if (!isPdf()) {
        if (cFileName.empty()) cFileName = MYTEMPFILE("LST");
        printer_.clear();
        return;
    }
    if (cFileName.empty()) cFileName = MYTEMPFILE("PDF");
    // A failed create is kept in status_, so drawing() stays false from then on.
    auto doc = pdf::Document::create(fontFolder.empty() ? pdf::fontFolder() : fontFolder);
    keep(doc.status);
    oPdf = std::move(doc.value);
}

os::Status PDFClass::End() {
    bool saved = false;
    if (!isPdf()) {
        saved = os::writeFile(cFileName, printer_.output()).ok();
    } else {
        if (drawing() && nPdfPage == 0) {
            AddPage();
            DrawText(10, 10, "NO CONTENT", {.size = 2 * nFontSize});
        }
        // A failed save only leaves saved false. End still returns status_, which does not record
        // the failed save.
        saved = drawing() && oPdf->save(cFileName).ok();
        oPdf.reset();
    }
    if (saved && open) open(cFileName);
    return status_;
}

}  // namespace arv3
