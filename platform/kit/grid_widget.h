// Inside the kit: the grid control, a table of text rows kept in the kit so
// that rows, hidden columns and the sort order read back exactly as shown.
#pragma once

#include <QHeaderView>
#include <QTableWidget>
#include <string>
#include <vector>

#include "platform/kit/controls.h"

namespace kit::detail {

class GridWidget : public QTableWidget {
  public:
    GridWidget(const std::vector<GridColumn>& columns, QWidget* parent);

    const std::vector<GridColumn>& columns() const { return columns_; }
    const std::vector<std::vector<Text>>& rows() const { return rows_; }

    void setRows(std::vector<std::vector<Text>> rows);
    void appendRow(std::vector<Text> cells);
    void setCellText(int row, int column, const Text& value);  // from 0

    // Current row from 1, 0 for none; setting it fires no handler.
    int current() const;
    void setCurrent(int row);

    // Stable sort by a column's text in code page 1251 byte order; the row
    // that was current stays current.
    void sortBy(int column, bool ascending);
    // A header click: ascending first, then alternately descending and ascending.
    void headerClicked(int column);

    // The first check-box column, or -1.
    int checkColumn() const;

    bool programmatic() const { return programmatic_; }

    void setWheelOneRow(bool on) { wheelOneRow_ = on; }

    // The footer row: a header-like strip below the rows holding each column's
    // footer text, kept under its column when columns are resized or scrolled.
    // Made only when a column has a footer text; `height` 0 takes the header's.
    void makeFooter(int height);
    // Null when the grid has no footer row.
    QHeaderView* footer() const { return footer_; }

    void setGridColor(const QColor& color);

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void updateGeometries() override;

  private:
    void renderRow(int row);
    void render();

    std::vector<GridColumn> columns_;
    std::vector<std::vector<Text>> rows_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool programmatic_ = false;
    bool wheelOneRow_ = false;
    QHeaderView* footer_ = nullptr;
    int footerHeight_ = 0;
};

}  // namespace kit::detail
