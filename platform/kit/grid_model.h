// Inside the kit: the table model under the grid control. It holds the rows
// as code page 1251 bytes (GridRows) and makes a cell's Qt text only when the
// view asks for it, for the rows it shows.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/kit/controls.h"
#include "platform/kit/grid_rows.h"

namespace kit::detail {

class GridModel : public QAbstractTableModel {
  public:
    GridModel(const std::vector<GridColumn>& columns, QObject* parent);

    const GridRows& rows() const { return rows_; }

    // Replaces every row; a row store of another width is fitted to the
    // columns as append() fits a row.
    void setRows(GridRows rows);
    void appendRow(const std::vector<Text>& cells);
    void setCell(int row, int column, std::string_view value);  // from 0
    // Sorts as GridRows::sortBy; returns where row `follow` (from 0) went.
    int sortBy(int column, bool ascending, int follow);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Column {
        int align;  // Qt::Alignment as the item views read it
        bool checkBox;
    };
    std::vector<Column> columns_;
    QStringList headers_;
    GridRows rows_;
};

}  // namespace kit::detail
