/*
 * Moves a virtual print head with control characters and blanks, and tracks the row and column so
 * that each write adds only the motion it needs.
 */
#include "arv3/core/line_printer.h"

namespace arv3 {

void LinePrinter::write(int row, int col, const std::string& text) {
    if (row < row_) {
        out_ += "\f\r";
        row_ = 0;
        col_ = 0;
    }
    for (; row_ < row; ++row_) {
        out_ += "\r\n";
        col_ = 0;
    }
    if (col < col_) {
        out_ += '\r';
        col_ = 0;
    }
    if (col > col_) {
        out_.append(static_cast<std::size_t>(col - col_), ' ');
        col_ = col;
    }
    out_ += text;
    col_ += static_cast<int>(text.size());
}

void LinePrinter::clear() {
    out_.clear();
    row_ = 0;
    col_ = 0;
}

}  // namespace arv3
