#include "arv3/core/result_export.h"

#include "platform/os/files.h"
#include "platform/pdf/document.h"
#include "platform/pdf/font_files.h"
#include "platform/text/codepage.h"

namespace arv3 {
namespace {

constexpr double kLetterHeight = 792;

double mm(double v) {
    return v * 72 / 25.4;
}

std::string csvCell(const std::string& v) {
    if (v.find_first_of(",\"\r\n") == std::string::npos) return v;
    std::string out = "\"";
    for (const char c : v) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// One row of the list at a line of the page: its three cells at the block's
// columns (millimetres from the left).
os::Status drawListRow(pdf::Document& doc, const ExportRow& row, const double (&columns)[3],
                       double top) {
    for (int i = 0; i < 3; ++i) {
        if (auto st = doc.drawText(mm(columns[i]), kLetterHeight - mm(top), row[i]); !st) return st;
    }
    return os::Status::success();
}

os::Status startListPage(pdf::Document& doc, int page) {
    if (auto st = doc.addPage(pdf::Paper::Letter, pdf::Orientation::Portrait); !st) return st;
    if (auto st = doc.selectFont("Arial", 10); !st) return st;
    const std::string caption = text::utf8ToCp1251("Страница ") + std::to_string(page);
    if (auto st = doc.drawText(mm(190), kLetterHeight - mm(10), caption); !st) return st;
    return doc.drawText(0, kLetterHeight - mm(12), std::string(150, '_'));
}

os::Status writeList(pdf::Document& doc, const std::vector<ExportRow>& rows) {
    constexpr double left[3] = {14, 55, 90};
    constexpr double right[3] = {124, 165, 200};
    const long n = static_cast<long>(rows.size());
    if (n == 0) return startListPage(doc, 1);
    // Line m of the document is line k of page p; its left entry is row
    // 100 (p - 1) + k and its right entry the row 50 after that.
    for (long m = 1;; ++m) {
        const long page = (m - 1) / 50 + 1;
        const long k = (m - 1) % 50 + 1;
        const long leftRow = 100 * (page - 1) + k;
        if (leftRow > n) return os::Status::success();
        if (m == 1 || KRATNO(m - 1, 50)) {
            if (auto st = startListPage(doc, static_cast<int>(page)); !st) return st;
        }
        const double top = 20 + 5 * static_cast<double>(k - 1);
        if (auto st = drawListRow(doc, rows[leftRow - 1], left, top); !st) return st;
        if (leftRow + 50 <= n) {
            if (auto st = drawListRow(doc, rows[leftRow + 49], right, top); !st) return st;
        }
    }
}

// The font file that a PDF font of the report takes, looked for before the
// report starts: a missing one is told in the program's words.
os::Status fontFilePresent(const std::string& folder, const std::string& pdfName) {
    const std::string file =
        (folder.empty() ? pdf::fontFolder() : folder) + "/" + pdf::fontFileFor(pdfName);
    if (os::fileExists(file)) return os::Status::success();
    return os::Status::failure("Не найден файл шрифта " + file + ".");
}

}  // namespace

os::Status TOPDF(int type, const std::vector<ExportRow>& ATEXT, const ExportOptions& options) {
    if (type < 1 || type > 3)
        return os::Status::failure("no report of type " + std::to_string(type));
    PDFClass report;
    if (type < 3) {
        if (auto st = fontFilePresent(options.fontFolder, report.cFontName); !st) return st;
    }
    report.nType = type;  // the font size stays 9, landscape too
    report.cHeader.clear();
    report.cFileName = "test" + std::to_string(type) + (type < 3 ? ".pdf" : ".txt");
    report.open = options.open;
    report.fontFolder = options.fontFolder;
    report.Begin();
    const std::string author = PDFClass::defaultAuthor();
    const std::string title = text::utf8ToCp1251("Список найденных документов");
    report.SetInfo(author, author, title, title);
    for (const ExportRow& row : ATEXT) {
        report.MaxRowTest();
        report.DrawText(report.nRow, 0, row[0] + "  " + row[1] + "  " + row[2]);
        report.nRow += 1;
    }
    return report.End();
}

os::Status TOPDF2(const std::vector<ExportRow>& ATEXT, const ExportOptions& options) {
    if (auto st = fontFilePresent(options.fontFolder, "Arial"); !st) return st;
    auto doc =
        pdf::Document::create(options.fontFolder.empty() ? pdf::fontFolder() : options.fontFolder);
    if (!doc) return doc.status;
    if (auto st = writeList(*doc.value, ATEXT); !st) return st;
    // A file that cannot be written is not opened.
    if (doc.value->save(kListPdf) && options.open) options.open(kListPdf);
    return os::Status::success();
}

std::string listCsv(const std::vector<ExportRow>& ATEXT) {
    std::string out;
    for (const ExportRow& row : ATEXT)
        out += csvCell(row[0]) + "," + csvCell(row[1]) + "," + csvCell(row[2]) + "\r\n";
    return out;
}

void GRIDTOTXT(const std::vector<ExportRow>& ATEXT) {
    (void)os::writeFile(kListCsv, listCsv(ATEXT));
}

bool KRATNO(long a, long b) {
    // Repeated subtraction never ends for b <= 0.
    return a > 0 && b > 0 && a % b == 0;
}

}  // namespace arv3
