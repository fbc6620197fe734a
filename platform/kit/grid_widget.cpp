#include "platform/kit/grid_widget.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>

#include "platform/kit/text.h"
#include "platform/kit/window_registry.h"

namespace kit::detail {
namespace {

// A check-box cell whose check mark stands where the column aligns its cells:
// the item views of Qt put it at the left edge whatever the alignment.
class AlignedCheckCell : public QStyledItemDelegate {
  public:
    AlignedCheckCell(Qt::Alignment align, QObject* parent)
        : QStyledItemDelegate(parent), align_(align) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QStyleOptionViewItem mark = cell;
        const QSize size =
            style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, widget).size();
        mark.rect = QStyle::alignedRect(cell.direction, align_ | Qt::AlignVCenter, size, cell.rect);
        mark.state &= ~(QStyle::State_On | QStyle::State_Off);
        mark.state |= cell.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &mark, painter, widget);
    }

  private:
    Qt::Alignment align_;
};

}  // namespace

GridWidget::GridWidget(const std::vector<GridColumn>& columns, QWidget* parent)
    : QTableView(parent), columns_(columns), model_(new GridModel(columns, this)) {
    setModel(model_);
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn& c = columns_[static_cast<std::size_t>(i)];
        setColumnWidth(i, c.width);
        if (c.hidden || c.width <= 0) setColumnHidden(i, true);
        if (c.checkBox && c.align != Align::Left) {
            setItemDelegateForColumn(
                i, new AlignedCheckCell(qtAlign(c.align) & Qt::AlignHorizontal_Mask, this));
        }
    }
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { headerClicked(column); });
}

void GridWidget::setRows(const std::vector<std::vector<Text>>& rows) {
    GridRows store(columns_.size());
    std::size_t bytes = 0;
    for (const auto& r : rows)
        for (const Text& cell : r) bytes += cell.size();
    store.reserve(rows.size(), bytes);
    for (const auto& r : rows) store.append(r);
    setRows(std::move(store));
}

void GridWidget::setRows(GridRows rows) {
    const bool was = programmatic_;
    programmatic_ = true;
    model_->setRows(std::move(rows));
    programmatic_ = was;
    setCurrent(0);
}

void GridWidget::appendRow(const std::vector<Text>& cells) {
    programmatic_ = true;
    model_->appendRow(cells);
    programmatic_ = false;
}

void GridWidget::setCellText(int row, int column, const Text& value) {
    programmatic_ = true;
    model_->setCell(row, column, value);
    programmatic_ = false;
}

int GridWidget::current() const {
    return currentIndex().row() + 1;
}

void GridWidget::setCurrent(int row) {
    const bool was = programmatic_;
    programmatic_ = true;
    if (row <= 0) {
        setCurrentIndex(QModelIndex());
        clearSelection();
    } else {
        int col = 0;
        while (col < columnCount() - 1 && isColumnHidden(col)) ++col;
        setCurrentIndex(model_->index(row - 1, col));
    }
    programmatic_ = was;
}

void GridWidget::sortBy(int column, bool ascending) {
    if (column < 0 || column >= columnCount()) return;
    const bool was = programmatic_;
    programmatic_ = true;
    const int row = model_->sortBy(column, ascending, currentIndex().row());
    programmatic_ = was;
    setCurrent(row + 1);
    sortColumn_ = column;
    sortAscending_ = ascending;
}

void GridWidget::headerClicked(int column) {
    if (column < 0 || column >= columnCount() ||
        !columns_[static_cast<std::size_t>(column)].sortable)
        return;
    const bool ascending = column == sortColumn_ ? !sortAscending_ : true;
    sortBy(column, ascending);
}

void GridWidget::wheelEvent(QWheelEvent* event) {
    if (!wheelOneRow_) {
        QTableView::wheelEvent(event);
        return;
    }
    const int notches = event->angleDelta().y() / 120;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() -
                  notches * (verticalScrollMode() == ScrollPerItem ? 1 : rowHeight(0)));
    event->accept();
}

void GridWidget::makeFooter(int height) {
    const bool any = std::any_of(columns_.begin(), columns_.end(),
                                 [](const GridColumn& c) { return !c.footer.empty(); });
    if (!any || footer_) return;
    auto* model = new QStandardItemModel(0, columnCount(), this);
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn& c = columns_[static_cast<std::size_t>(i)];
        model->setHeaderData(i, Qt::Horizontal, toQt(c.footer));
        model->setHeaderData(i, Qt::Horizontal, static_cast<int>(qtAlign(c.align)),
                             Qt::TextAlignmentRole);
    }
    footer_ = new QHeaderView(Qt::Horizontal, this);
    footer_->setObjectName(QStringLiteral("footer"));
    footer_->setModel(model);
    footer_->setFocusPolicy(Qt::NoFocus);
    footer_->setSectionsClickable(false);
    footer_->setSectionResizeMode(QHeaderView::Fixed);
    footer_->setHighlightSections(false);
    for (int i = 0; i < columnCount(); ++i) {
        footer_->resizeSection(i, columnWidth(i));
        footer_->setSectionHidden(i, isColumnHidden(i));
    }
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_,
            [this](int column, int, int size) { footer_->resizeSection(column, size); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_,
            [this] { footer_->setOffset(horizontalHeader()->offset()); });
    footerHeight_ = height > 0 ? height : horizontalHeader()->sizeHint().height();
    footer_->show();
    updateGeometries();
}

void GridWidget::setGridColor(const QColor& color) {
    // The table view takes its grid colour from the style; a style sheet is the
    // documented way to give one view its own.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(color.name()));
}

void GridWidget::updateGeometries() {
    // The table view resets the bottom margin here; the footer takes it back,
    // and the nested layout this causes ends once the margin stands.
    QTableView::updateGeometries();
    if (!footer_) return;
    const QMargins m = viewportMargins();
    if (m.bottom() != footerHeight_) {
        setViewportMargins(m.left(), m.top(), m.right(), footerHeight_);
    }
    const QRect view = viewport()->geometry();
    footer_->setGeometry(view.left(), view.bottom() + 1, view.width(), footerHeight_);
    footer_->setOffset(horizontalHeader()->offset());
}

int GridWidget::checkColumn() const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].checkBox) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace kit::detail
