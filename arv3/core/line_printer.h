// The print device of a report of type 3: text placed by row and column as a
// line printer places it, collected for a text file.
#pragma once

#include <string>

namespace arv3 {

class LinePrinter {
  public:
    // Writes `text` at (row, col): a later row is reached with one CR LF a row,
    // a column with blanks, a column to the left on the same row with a CR and
    // blanks, an earlier row with a form feed and a CR, after which the rows
    // count from the top of the new page.
    void write(int row, int col, const std::string& text);

    // The device's position after what was written.
    int row() const { return row_; }
    int col() const { return col_; }

    // Everything written so far.
    const std::string& output() const { return out_; }
    void clear();

  private:
    std::string out_;
    int row_ = 0;
    int col_ = 0;
};

}  // namespace arv3
