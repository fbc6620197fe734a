// The report writer of the result-list report: pages of rows and columns with
// a page header, as PDF on A4 pages (types 1 and 2) or as positioned text
// through the print device (type 3). Texts are code page 1251.
//
//   PDFClass oPdf;
//   oPdf.nType = 1;
//   oPdf.cFileName = "test1.pdf";
//   oPdf.Begin();
//   for (...) { oPdf.MaxRowTest(); oPdf.DrawText(oPdf.nRow, 0, line); ++oPdf.nRow; }
//   os::Status st = oPdf.End();  // saves and opens the file
//
// A failing PDF operation (a missing font file, say) is kept as the report's
// status: later drawing does nothing, End saves nothing and returns it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "arv3/core/line_printer.h"
#include "platform/os/status.h"
#include "platform/pdf/document.h"

namespace arv3 {

// "temp." followed by the extension.
std::string MYTEMPFILE(const std::string& extension);

// How End shows the file it saved: os::openFile unless a caller (a benchmark)
// replaces it.
using FileOpener = std::function<void(const std::string& file)>;
void openWithDesktop(const std::string& file);

// Optional arguments of DrawText, defaults from the report.
struct TextStyle {
    double size = 0;                    // 0: nFontSize
    std::string font{};                 // empty: cFontName
    std::optional<double> angle{};      // degrees; unset: nAngle
    std::optional<pdf::Color> color{};  // unset: black
};

class PDFClass {
  public:
    std::unique_ptr<pdf::Document> oPdf{};  // with the current page
    std::string cFileName{};                // empty at Begin: MYTEMPFILE of "PDF" or "LST"
    double nRow = 999;                      // 999: the first MaxRowTest starts page 1
    double nCol = 0;                        // column after the last text drawn
    double nAngle = 0;                      // degrees
    std::string cFontName = "Courier";
    double nFontSize = 9;
    double nLineHeight = 1.3;  // row pitch in font sizes
    double nMargin = 30;       // points on every side
    int nType = 1;             // 1 A4 portrait, 2 A4 landscape, 3 text file
    int nPdfPage = 0;
    int nPageNumber = 0;
    std::string cHeader{};
    std::string cCodePage = "CP1251";  // the documents' encoding (pdf::Document's)

    FileOpener open = openWithDesktop;
    std::string fontFolder{};  // empty: pdf::fontFolder()

    // Types 1, 2: a new A4 page in the type's orientation with cFontName at
    // nFontSize. Every type: nRow becomes 0.
    void AddPage();
    // Points of a report row (from the top margin down) and column.
    double RowToPDFRow(double row) const;
    double ColToPDFCol(double col) const;
    // Rows and columns of a page: 63 and 132 for type 3.
    int MaxRow() const;
    int MaxCol() const;

    // nCol becomes col plus the text's length.
    void DrawText(double row, double col, const std::string& text, const TextStyle& style = {});
    // Type 3: minus signs on row1 from col1 (both rounded) to col2.
    void DrawLine(double row1, double col1, double row2, double col2, double width = 0.2);
    // Upper left corner at (col, row); width in columns, height in font sizes.
    // Fill type 1 outline, 2 filled, others both. Nothing for type 3.
    void DrawRectangle(double row, double col, double width, double height, double penWidth = 0.2,
                       int fillType = 1, std::optional<pdf::Color> color = std::nullopt);
    // A JPEG with its lower left corner at (col, row). Nothing for type 3.
    void DrawImage(const std::string& file, double row, double col, double width, double height);
    // Types 1, 2: the document is dropped unwritten.
    void Cancel();
    // A text file of pages separated by form feeds as PDF pages, a line a row.
    void PrnToPdf(const std::string& file);
    // Stores the type when given; nFontSize 9 for type 1, 6 for the others.
    void SetType(std::optional<int> type = std::nullopt);
    // A new page with cHeader centred and "CTP." and the page number, above a
    // rule; then nRow is 2.
    void PageHeader();
    void MaxRowTest(double reserve = 0);
    // Document information (nothing for type 3 or without a document); the
    // creation date is the local time with the machine's UTC offset.
    void SetInfo(const std::string& author = defaultAuthor(),
                 const std::string& creator = defaultAuthor(), const std::string& title = "",
                 std::optional<std::string> subject = std::nullopt);
    void Begin();
    // Finishes the output (a PDF without a page gets one with "NO CONTENT"),
    // writes cFileName and opens it when it was written. A file that cannot be
    // written is not opened and not reported; the result is the report's status.
    os::Status End();

    const os::Status& status() const { return status_; }

    // "АРВ-3".
    static std::string defaultAuthor();

  private:
    bool isPdf() const { return nType != 3; }
    bool drawing() const { return isPdf() && oPdf && status_.ok(); }
    void keep(const os::Status& st);

    LinePrinter printer_{};
    os::Status status_{};
};

}  // namespace arv3
