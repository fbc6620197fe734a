// Inside the kit: the grid control, a table view over the kit's own model of
// text rows, so that rows, hidden columns and the sort order read back exactly
// as shown.
#pragma once

#include <QHeaderView>
#include <QTableView>
#include <string>
#include <vector>

#include "platform/kit/controls.h"
#include "platform/kit/grid_model.h"
#include "platform/kit/grid_rows.h"

namespace kit::detail {

class GridWidget : public QTableView {
  public:
    GridWidget(const std::vector<GridColumn>& columns, QWidget* parent);

    const std::vector<GridColumn>& columns() const { return columns_; }
    const GridRows& rows() const { return model_->rows(); }

    // Replaces the rows; each is fitted to the columns (missing cells empty,
    // extra ones dropped) and no row is current.
    void setRows(const std::vector<std::vector<Text>>& rows);
    void setRows(GridRows rows);
    void appendRow(const std::vector<Text>& cells);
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
    int columnCount() const { return static_cast<int>(columns_.size()); }

    std::vector<GridColumn> columns_;
    GridModel* model_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool programmatic_ = false;
    bool wheelOneRow_ = false;
    QHeaderView* footer_ = nullptr;
    int footerHeight_ = 0;
};

}  // namespace kit::detail
