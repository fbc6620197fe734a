// The grid's view over its model: user input reaching the handlers through
// Qt's own signals, and the columns' state across replaced and sorted rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <tuple>
#include <vector>

#include "platform/kit/kit.h"

namespace {

using kit::cp;

// The kit's application is made by the environment of window_api_test.cpp,
// in the same test program.
class GridView : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::defineWindow(
            {.name = "W",
             .title = "grid view " + std::to_string(QCoreApplication::applicationPid()),
             .rect = {0, 0, 400, 300}});
    }
    void TearDown() override {
        if (kit::windowExists("W")) kit::releaseWindow("W");
    }
    static QTableView* view() { return static_cast<QTableView*>(kit::controlWidget("W", "G")); }
};

void mouse(QWidget* target, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

TEST_F(GridView, KeysAndDoubleClicksReachTheHandlers) {
    int changes = 0, doubleClicks = 0;
    std::vector<std::tuple<int, int, bool>> toggles;
    kit::addGrid("W",
                 {.name = "G",
                  .rect = {0, 0, 300, 200},
                  .columns = {{.header = "A"}, {.header = "B", .checkBox = true}},
                  .rows = {{"a", ".F."}, {"b", ".F."}, {"c", ".T."}},
                  .onChange = [&] { ++changes; },
                  .onDblClick = [&] { ++doubleClicks; },
                  .onToggle = [&](int row, int column,
                                  bool checked) { toggles.emplace_back(row, column, checked); }});
    kit::activateWindow("W");
    kit::processPendingMessages();
    kit::setCurrentRow("W", "G", 1);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(view(), &down);
    EXPECT_EQ(kit::currentRow("W", "G"), 2);
    EXPECT_EQ(changes, 1);

    QWidget* rows = view()->viewport();
    const QPoint at = view()->visualRect(view()->model()->index(2, 0)).center();
    mouse(rows, QEvent::MouseButtonPress, at);
    mouse(rows, QEvent::MouseButtonRelease, at);
    mouse(rows, QEvent::MouseButtonDblClick, at);
    mouse(rows, QEvent::MouseButtonRelease, at);
    EXPECT_EQ(kit::currentRow("W", "G"), 3);
    EXPECT_EQ(changes, 2);  // the press moved the row; the double click did not again
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(toggles, (std::vector<std::tuple<int, int, bool>>{{3, 2, false}}));
    EXPECT_EQ(kit::cell("W", "G", 3, 2), ".F.");
    EXPECT_EQ(view()->model()->index(2, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(GridView, ColumnsKeepTheirStateAcrossNewAndSortedRows) {
    kit::addGrid(
        "W",
        {.name = "G",
         .rect = {0, 0, 300, 200},
         .columns = {
             {.header = cp("Номер"), .width = 90, .align = kit::Align::Right, .sortable = true},
             {.header = "B", .width = 70, .checkBox = true},
             {.header = "id", .width = 0}}});
    kit::setRows("W", "G", {{cp("я"), ".T.", "1"}, {"b", ".F.", "2"}});
    kit::setCurrentRow("W", "G", 1);
    QTableView* grid = view();
    grid->horizontalHeader()->sectionClicked(0);  // as a click on the header
    EXPECT_EQ(kit::rowCells("W", "G", 1), (std::vector<std::string>{"b", ".F.", "2"}));
    EXPECT_EQ(kit::currentRow("W", "G"), 2);  // the current row travelled

    const QAbstractItemModel* model = grid->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QString::fromUtf8("Номер"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QString::fromUtf8("я"));
    EXPECT_EQ(model->index(1, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_FALSE(model->index(1, 1).data().isValid());  // a check box shows no text
    EXPECT_EQ(model->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // Rows built compactly, one cell short: fitted to the columns.
    kit::GridRows compact(2);
    for (int i = 0; i < 1000; ++i) compact.append({std::to_string(i), ".F."});
    kit::setRows("W", "G", std::move(compact));
    EXPECT_EQ(kit::rowCount("W", "G"), 1000);
    EXPECT_EQ(kit::currentRow("W", "G"), 0);
    EXPECT_EQ(kit::rowCells("W", "G", 1000), (std::vector<std::string>{"999", ".F.", ""}));
    EXPECT_TRUE(grid->isColumnHidden(2));
    EXPECT_FALSE(grid->isColumnHidden(0));
    EXPECT_EQ(grid->columnWidth(0), 90);
    EXPECT_EQ(grid->columnWidth(1), 70);
}

}  // namespace
