#include "platform/kit/grid_model.h"

#include <string>
#include <utility>

#include "platform/kit/text.h"
#include "platform/kit/window_registry.h"

namespace kit::detail {

GridModel::GridModel(const std::vector<GridColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent), rows_(columns.size()) {
    for (const GridColumn& c : columns) {
        columns_.push_back({static_cast<int>(qtAlign(c.align)), c.checkBox});
        headers_ << toQt(c.header);
    }
}

void GridModel::setRows(GridRows rows) {
    if (rows.columns() != columns_.size()) {
        GridRows fitted(columns_.size());
        fitted.reserve(rows.size(), rows.bytes());
        for (std::size_t r = 0; r < rows.size(); ++r) fitted.append(rows.row(r));
        rows = std::move(fitted);
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void GridModel::appendRow(const std::vector<Text>& cells) {
    const int row = static_cast<int>(rows_.size());
    beginInsertRows({}, row, row);
    rows_.append(cells);
    endInsertRows();
}

void GridModel::setCell(int row, int column, std::string_view value) {
    rows_.setCell(static_cast<std::size_t>(row), static_cast<std::size_t>(column), value);
    emit dataChanged(index(row, column), index(row, column));
}

int GridModel::sortBy(int column, bool ascending, int follow) {
    beginResetModel();
    const std::size_t at =
        rows_.sortBy(static_cast<std::size_t>(column), ascending,
                     follow < 0 ? rows_.size() : static_cast<std::size_t>(follow));
    endResetModel();
    return at < rows_.size() ? static_cast<int>(at) : -1;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const Column& c = columns_[static_cast<std::size_t>(index.column())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (c.checkBox) return {};
            return toQt(rows_.cell(static_cast<std::size_t>(index.row()),
                                   static_cast<std::size_t>(index.column())));
        case Qt::CheckStateRole: {
            if (!c.checkBox) return {};
            const std::string value(rows_.cell(static_cast<std::size_t>(index.row()),
                                               static_cast<std::size_t>(index.column())));
            return static_cast<int>(isTrueText(value) ? Qt::Checked : Qt::Unchecked);
        }
        case Qt::TextAlignmentRole:
            return c.align;
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < headers_.size()) {
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(headers_[section])
                                                               : QVariant();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    // Check marks change through the kit's own keys and double click, never
    // through a click on the mark.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace kit::detail
