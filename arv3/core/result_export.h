// The exports of the result list ATEXT (the first three cells of the rows on
// display), written into the current folder in code page 1251: the paged
// report (TOPDF), the two-column list spisok.pdf (TOPDF2) and spisok.csv
// (GRIDTOTXT). No window of the program offers them.
#pragma once

#include <string>
#include <vector>

#include "arv3/core/pdf_class.h"
#include "arv3/core/search_criteria.h"
#include "platform/os/status.h"

namespace arv3 {

inline constexpr const char* kListPdf = "spisok.pdf";
inline constexpr const char* kListCsv = "spisok.csv";

struct ExportOptions {
    FileOpener open = openWithDesktop;  // shows a written PDF or report
    std::string fontFolder{};           // empty: pdf::fontFolder()
};

// The report of type 1 (A4 portrait PDF), 2 (A4 landscape PDF) or 3 (the
// positioned text test3.txt) into "test" + type + ".pdf" / ".txt": one row a
// line with the three cells two blanks apart, under a page header; an empty
// list gives a page with "NO CONTENT". Opened when written. Fails on a PDF
// failure (nothing is then written) and on a type outside 1 to 3.
os::Status TOPDF(int type, const std::vector<ExportRow>& ATEXT, const ExportOptions& options = {});

// spisok.pdf on US Letter pages: "Страница " and the page number and a rule on
// each page, then up to 100 rows a page, rows 1 to 50 of the page in the left
// block and 51 to 100 in the right one. An empty list gives one page with its
// header. Opened when written; fails on a PDF failure.
os::Status TOPDF2(const std::vector<ExportRow>& ATEXT, const ExportOptions& options = {});

// spisok.csv: a line a row, the three cells joined by "," and ended by CR LF,
// without a header. A cell holding a comma, double quote, CR or LF is quoted
// (its double quotes doubled); the others stand as they are. A file that
// cannot be written is left as it was.
void GRIDTOTXT(const std::vector<ExportRow>& ATEXT);
std::string listCsv(const std::vector<ExportRow>& ATEXT);

// True when a is a whole multiple of b, both positive.
bool KRATNO(long a, long b);

}  // namespace arv3
