// The kit's interface used in-process: properties by name, window life cycle,
// title registration and data binding on a stand-in field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOption>
#include <QWheelEvent>
#include <memory>

#include "platform/kit/grid_widget.h"
#include "platform/kit/instance/title_registry.h"
#include "platform/kit/kit.h"

namespace {

using kit::cp;

class KitEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "window_api_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<kit::Application>(argc, argv, false);
    }
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<kit::Application> app_;
};

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new KitEnvironment);

struct MemoryField : kit::FieldBinding {
    std::string value;
    explicit MemoryField(std::string v) : value(std::move(v)) {}
    std::string readText() override { return value; }
    void writeText(const std::string& v) override { value = v; }
};

// Titles are served machine-wide: each test process takes its own.
std::string uniqueTitle(const std::string& utf8Title) {
    return utf8Title + " " + std::to_string(QCoreApplication::applicationPid());
}

class WindowApi : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::defineWindow(
            {.name = "W", .title = cp(uniqueTitle("Окно проверки")), .rect = {0, 0, 400, 300}});
    }
    void TearDown() override {
        if (kit::windowExists("W")) kit::releaseWindow("W");
    }
};

TEST_F(WindowApi, ReleaseFreesTheNameAndRunsTheHandlerOnce) {
    int released = 0;
    kit::defineWindow({.name = "X", .onRelease = [&] { ++released; }});
    kit::activateWindow("X");
    EXPECT_TRUE(kit::windowExists("X"));
    kit::releaseWindow("X");
    EXPECT_FALSE(kit::windowExists("X"));
    EXPECT_EQ(released, 1);
    kit::defineWindow({.name = "X"});  // the name is free again
    kit::releaseWindow("X");
    EXPECT_EQ(released, 1);
}

TEST_F(WindowApi, LabelsButtonsAndTextBoxesReadBackWhatWasSet) {
    kit::addLabel("W", {.name = "L", .value = cp("Создание базы")});
    kit::addButton("W", {.name = "B", .caption = "Go"});
    kit::addTextBox("W", {.name = "T", .maxLength = 3});
    EXPECT_EQ(kit::getValue("W", "L"), cp("Создание базы"));
    kit::setValue("W", "L", cp("Обрабатывается строка 21"));
    EXPECT_EQ(kit::getValue("W", "L"), cp("Обрабатывается строка 21"));
    kit::setCaption("W", "B", "Stop");
    EXPECT_EQ(kit::getCaption("W", "B"), "Stop");
    kit::setEnabled("W", "B", false);
    EXPECT_FALSE(kit::isEnabled("W", "B"));
    kit::setVisible("W", "B", false);
    EXPECT_FALSE(kit::isVisible("W", "B"));
    kit::setValue("W", "T", "abcdef");
    EXPECT_EQ(kit::getValue("W", "T"), "abc");
    kit::setNumber("W", "T", 1.5);
    EXPECT_DOUBLE_EQ(kit::getNumber("W", "T"), 1.5);
    EXPECT_TRUE(kit::controlExists("W", "L"));
    EXPECT_FALSE(kit::controlExists("W", "NOPE"));
    EXPECT_FALSE(kit::controlExists("NOPE", "L"));
}

// A caption given no width shows whole, in the window's font, and after a
// longer text too; one given a width keeps it.
TEST_F(WindowApi, LabelWithoutWidthFitsItsText) {
    kit::defineWindow({.name = "Wide",
                       .title = cp(uniqueTitle("Подписи")),
                       .rect = {0, 0, 600, 200},
                       .font = {"Arial", 12}});
    kit::addLabel("Wide",
                  {.name = "L_FIT", .rect = {10, 10, 0, 0}, .value = cp("Название (54en)")});
    kit::addLabel("Wide",
                  {.name = "L_SET", .rect = {10, 40, 50, 0}, .value = cp("Название (54en)")});
    auto textWidth = [](const char* control) {
        const auto* label = kit::windowWidget("Wide")->findChild<QLabel*>(control);
        return label->fontMetrics().horizontalAdvance(label->text());
    };
    EXPECT_GE(kit::controlRect("Wide", "L_FIT").width, textWidth("L_FIT"));
    kit::setValue("Wide", "L_FIT", cp("Реферат (57en) и ещё несколько слов"));
    EXPECT_GE(kit::controlRect("Wide", "L_FIT").width, textWidth("L_FIT"));
    EXPECT_EQ(kit::controlRect("Wide", "L_SET").width, 50);
    kit::releaseWindow("Wide");
}

TEST_F(WindowApi, ComboBoxKeepsItsDisplayedTextWhenItemsChange) {
    kit::addComboBox("W", {.name = "C", .items = {"", "a", "b"}, .selected = 2});
    EXPECT_EQ(kit::getValue("W", "C"), "a");
    EXPECT_EQ(kit::currentRow("W", "C"), 2);
    kit::setValue("W", "C", "typed");
    kit::addItem("W", "C", "typed");
    EXPECT_EQ(kit::getValue("W", "C"), "typed");
    EXPECT_EQ(kit::rowCount("W", "C"), 4);
    kit::setItems("W", "C", {"x"});
    EXPECT_EQ(kit::getValue("W", "C"), "typed");
    EXPECT_EQ(kit::items("W", "C"), std::vector<std::string>{"x"});
}

TEST_F(WindowApi, GridRowsCellsAndSorting) {
    int changes = 0;
    kit::addGrid("W", {.name = "G",
                       .columns = {{.header = "A", .sortable = true}, {.header = "id", .width = 0}},
                       .onChange = [&] { ++changes; }});
    kit::setRows("W", "G", {{cp("я"), "1"}, {"b", "2"}, {cp("а"), "3"}});
    kit::addRow("W", "G", {"a", "4"});
    EXPECT_EQ(kit::rowCount("W", "G"), 4);
    EXPECT_EQ(kit::currentRow("W", "G"), 0);
    kit::setCurrentRow("W", "G", 2);
    kit::sortByColumn("W", "G", 1, true);
    // Code page order: Latin before Cyrillic, а before я; the current row travels.
    EXPECT_EQ(kit::cell("W", "G", 1, 2), "4");
    EXPECT_EQ(kit::cell("W", "G", 2, 2), "2");
    EXPECT_EQ(kit::cell("W", "G", 3, 2), "3");
    EXPECT_EQ(kit::cell("W", "G", 4, 2), "1");
    EXPECT_EQ(kit::currentRow("W", "G"), 2);
    kit::setCell("W", "G", 1, 1, "z");
    EXPECT_EQ(kit::rowCells("W", "G", 1), (std::vector<std::string>{"z", "4"}));
    kit::clearRows("W", "G");
    EXPECT_EQ(kit::rowCount("W", "G"), 0);
    EXPECT_EQ(changes, 0);  // the program's own changes fire no handler
}

kit::detail::GridWidget* gridWidget(const char* window, const char* control) {
    return static_cast<kit::detail::GridWidget*>(kit::controlWidget(window, control));
}

std::vector<std::vector<kit::Text>> numberedRows(int n) {
    std::vector<std::vector<kit::Text>> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({std::to_string(i), ".F."});
    return rows;
}

TEST_F(WindowApi, GridFooterStaysBelowTheRowsUnderItsColumns) {
    kit::addGrid("W", {.name = "G",
                       .rect = {0, 0, 300, 200},
                       .columns = {{.header = "A", .width = 80},
                                   {.header = "B", .width = 120, .footer = cp("Выбор — Пробел")}},
                       .rows = numberedRows(30),
                       .rowHeight = 30,
                       .headerHeight = 30,
                       .footerHeight = 30,
                       .wheelOneRow = true});
    kit::addGrid("W", {.name = "H", .columns = {{.header = "A"}}});
    kit::activateWindow("W");
    kit::processPendingMessages();
    auto* grid = gridWidget("W", "G");
    QHeaderView* footer = grid->footer();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(gridWidget("W", "H")->footer(), nullptr);  // no column has a footer text
    EXPECT_EQ(footer->model()->headerData(1, Qt::Horizontal).toString(),
              QString::fromUtf8("Выбор — Пробел"));
    EXPECT_EQ(footer->height(), 30);
    EXPECT_EQ(grid->horizontalHeader()->height(), 30);
    // Between the rows and the grid's bottom edge, the rows' area ending above it.
    const QRect view = grid->viewport()->geometry();
    EXPECT_EQ(footer->geometry().top(), view.bottom() + 1);
    EXPECT_LE(footer->geometry().bottom(), grid->height());
    EXPECT_EQ(footer->sectionSize(0), 80);
    grid->setColumnWidth(0, 95);
    EXPECT_EQ(footer->sectionSize(0), 95);
    // Scrolled to the end, the last row is wholly above the footer.
    grid->scrollToBottom();
    kit::processPendingMessages();
    const QRect last = grid->visualRect(grid->model()->index(29, 0));
    EXPECT_LE(last.bottom(), grid->viewport()->height());
}

TEST_F(WindowApi, GridWheelMovesOneRowANotchAndGridLinesTakeTheirColour) {
    kit::addGrid("W", {.name = "G",
                       .rect = {0, 0, 300, 200},
                       .columns = {{.header = "A"}, {.header = "B", .checkBox = true}},
                       .rows = numberedRows(40),
                       .rowHeight = 30,
                       .wheelOneRow = true,
                       .gridColor = kit::Color{215, 228, 242}});
    kit::activateWindow("W");
    kit::processPendingMessages();
    auto* grid = gridWidget("W", "G");
    const int before = grid->verticalScrollBar()->value();
    const QPoint at(10, 50);
    QWheelEvent down(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &down);
    EXPECT_EQ(grid->verticalScrollBar()->value(), before + 1);
    QStyleOptionViewItem option;
    option.initFrom(grid);
    const QRgb line =
        static_cast<QRgb>(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid));
    EXPECT_EQ(QColor::fromRgba(line), QColor(215, 228, 242));
}

// The horizontal middle of the pixels that differ from the cell's background.
int inkMiddle(const QImage& image, const QRect& cell) {
    const QRgb background = image.pixel(cell.left() + 1, cell.top() + 1);
    int first = -1, last = -1;
    for (int x = cell.left() + 1; x < cell.right(); ++x)
        for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
            if (image.pixel(x, y) != background) {
                if (first < 0) first = x;
                last = x;
            }
    return first < 0 ? -1 : (first + last) / 2;
}

TEST_F(WindowApi, GridCheckMarkStandsWhereItsColumnAligns) {
    kit::addGrid(
        "W",
        {.name = "G",
         .rect = {0, 0, 380, 120},
         .columns = {{.header = "L", .width = 180, .checkBox = true},
                     {.header = "C", .width = 180, .align = kit::Align::Center, .checkBox = true}},
         .rows = {{".T.", ".T."}}});
    kit::activateWindow("W");
    kit::processPendingMessages();
    auto* grid = gridWidget("W", "G");
    const QImage image = grid->viewport()->grab().toImage();
    const QRect left = grid->visualRect(grid->model()->index(0, 0));
    const QRect centred = grid->visualRect(grid->model()->index(0, 1));
    EXPECT_LT(inkMiddle(image, left), left.left() + left.width() / 3);
    EXPECT_NEAR(inkMiddle(image, centred), centred.center().x(), 4);
}

TEST_F(WindowApi, ProgressBarPositionStaysInItsRange) {
    kit::addProgressBar("W", {.name = "P", .maximum = 4501577, .toolTip = cp("Строка состояния")});
    EXPECT_EQ(kit::getValue("W", "P"), "0");
    EXPECT_EQ(kit::progressMaximum("W", "P"), 4501577);
    kit::setValue("W", "P", "7");
    EXPECT_EQ(kit::getValue("W", "P"), "7");
    kit::setProgressMaximum("W", "P", 3);  // the position comes down with it
    EXPECT_EQ(kit::getValue("W", "P"), "3");
    kit::setValue("W", "P", "9");
    EXPECT_EQ(kit::getValue("W", "P"), "3");
    kit::setValue("W", "P", "-2");
    EXPECT_EQ(kit::getValue("W", "P"), "0");
    kit::setProgressMaximum("W", "P", 10);
    EXPECT_EQ(kit::getValue("W", "P"), "0");
    EXPECT_EQ(kit::progressMaximum("W", "P"), 10);
}

TEST_F(WindowApi, StatusBarShowsItsText) {
    kit::addStatusBar("W", {.name = "S", .rect = {0, 289, 502, 19}});
    EXPECT_EQ(kit::getValue("W", "S"), "");
    kit::setValue("W", "S", cp("Готово"));
    EXPECT_EQ(kit::getValue("W", "S"), cp("Готово"));
    EXPECT_EQ(kit::controlRect("W", "S").height, 19);
}

TEST_F(WindowApi, BoundControlsShowTheFieldAndWriteItThroughSave) {
    auto name = std::make_shared<MemoryField>("Old");
    auto flag = std::make_shared<MemoryField>("F");
    auto count = std::make_shared<MemoryField>("12.50");
    kit::addTextBox("W", {.name = "N", .field = name});
    kit::addCheckBox("W", {.name = "F", .field = flag});
    kit::addTextBox("W", {.name = "K", .numeric = true, .field = count});
    EXPECT_EQ(kit::getValue("W", "N"), "Old");
    EXPECT_EQ(kit::getValue("W", "F"), ".F.");
    EXPECT_EQ(kit::getValue("W", "K"), "12.5");
    kit::setValue("W", "N", "New");
    kit::setChecked("W", "F", true);
    kit::setValue("W", "K", "7");
    EXPECT_EQ(name->value, "Old");  // nothing written before Save
    kit::saveAll("W");
    EXPECT_EQ(name->value, "New");
    EXPECT_EQ(flag->value, "T");
    EXPECT_EQ(count->value, "7");
}

TEST_F(WindowApi, MenuItemsAreAddressedLikeControls) {
    kit::setMainMenu("W", {{"File", {{.name = "M1", .caption = "Open", .checkable = true}}}});
    EXPECT_TRUE(kit::isEnabled("W", "M1"));
    kit::setEnabled("W", "M1", false);
    EXPECT_FALSE(kit::isEnabled("W", "M1"));
    kit::setChecked("W", "M1", true);
    EXPECT_TRUE(kit::getChecked("W", "M1"));
    EXPECT_EQ(kit::getCaption("W", "M1"), "Open");
}

TEST_F(WindowApi, FocusMoveRunsTheFocusLossHandlerOnce) {
    int lost = 0;
    kit::addTextBox("W", {.name = "A", .onLostFocus = [&] { ++lost; }});
    kit::addTextBox("W", {.name = "B"});
    kit::activateWindow("W");
    kit::setFocus("W", "A");
    kit::processPendingMessages();
    EXPECT_EQ(kit::focusedControl("W"), "A");
    kit::setFocus("W", "B");
    kit::processPendingMessages();
    EXPECT_EQ(kit::focusedControl("W"), "B");
    EXPECT_EQ(lost, 1);
}

TEST_F(WindowApi, HandlersKnowTheirWindow) {
    std::string seen;
    kit::defineWindow({.name = "Y", .onInit = [&] { seen = kit::thisWindow(); }});
    kit::activateWindow("Y");
    EXPECT_EQ(seen, "Y");
    EXPECT_EQ(kit::thisWindow(), "");
    kit::releaseWindow("Y");
}

TEST_F(WindowApi, OwnWidgetsAreControlsWithoutValue) {
    auto* edit = new QLineEdit;
    kit::addWidget("W", "WEB", {5, 6, 70, 30}, edit);
    EXPECT_EQ(kit::controlWidget("W", "WEB"), edit);
    EXPECT_EQ(edit->window(), kit::windowWidget("W"));
    kit::setEnabled("W", "WEB", false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(kit::controlRect("W", "WEB").width, 70);
}

TEST_F(WindowApi, HotKeyWinsOverTheFocusedControl) {
    int copies = 0;
    kit::addTextBox("W", {.name = "T", .value = "abc"});
    kit::addHotKey("W", "Ctrl+C", [&] { ++copies; });
    kit::activateWindow("W");
    kit::setFocus("W", "T");
    kit::processPendingMessages();
    QWidget* edit = kit::controlWidget("W", "T");
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(edit, &override);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(edit, &press);
    EXPECT_EQ(copies, 1);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(edit, &other);
    EXPECT_EQ(copies, 1);
}

TEST_F(WindowApi, ImagesComeFromTheProgramResourcesFirst) {
    const QString file = QDir::temp().filePath(QStringLiteral("kit_resource_test.png"));
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    kit::setResource("PIC_RES", file.toStdString());
    kit::addImage("W", {.name = "I", .rect = {0, 0, 0, 0}, .file = "PIC_RES"});
    kit::addImage("W", {.name = "J", .file = "missing.png"});
    const auto* label = static_cast<QLabel*>(kit::controlWidget("W", "I"));
    EXPECT_EQ(label->pixmap().width(), 4);
    EXPECT_TRUE(static_cast<QLabel*>(kit::controlWidget("W", "J"))->pixmap().isNull());
    EXPECT_EQ(kit::getValue("W", "I"), "PIC_RES");
    kit::setResource("PIC_RES", "");
    QFile::remove(file);
}

// Sizes in points become whole pixels at 96 an inch, as the layouts take
// them, on a screen of another resolution too (the test runs at 120 an inch,
// platform/kit/tests/CMakeLists.txt), and the families the programs name get
// Arial's metrics.
TEST_F(WindowApi, FontsTakeTheLayoutsPixelsAndArialMetrics) {
    const struct {
        const char* family;
        int points;
        int pixels;
    } cases[] = {{"Arial", 12, 16}, {"Arial", 10, 13}, {"Arial", 11, 15}, {"MS Sans Serif", 8, 11}};
    const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.points));
        const std::string name = "L" + std::to_string(c.points) + c.family[0];
        kit::addLabel("W", {.name = name, .value = "x", .font = kit::Font{c.family, c.points}});
        const QFontInfo info(kit::controlWidget("W", name)->font());
        EXPECT_EQ(info.pixelSize(), c.pixels);
        EXPECT_EQ(info.family(), arial);
    }
}

TEST_F(WindowApi, SizeHandlerRunsOnSizeChangesAfterActivation) {
    int sized = 0;
    kit::defineWindow({.name = "S", .rect = {0, 0, 300, 200}, .onSize = [&] { ++sized; }});
    kit::setWindowRect("S", {0, 0, 310, 200});
    EXPECT_EQ(sized, 0);  // not yet shown
    kit::activateWindow("S");
    kit::setWindowRect("S", {0, 0, 320, 260});
    kit::processPendingMessages();
    EXPECT_EQ(sized, 1);
    EXPECT_EQ(kit::windowRect("S").height, 260);
    kit::releaseWindow("S");
}

// A window defined at a stored position reports that position back, so
// geometry kept from run to run does not creep.
TEST_F(WindowApi, DefinedPositionComesBackAsItWas) {
    kit::defineWindow({.name = "P", .title = "P", .rect = {100, 120, 300, 200}});
    kit::activateWindow("P");
    kit::processPendingMessages();
    const kit::Rect r = kit::windowRect("P");
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 120);
    EXPECT_EQ(r.width, 300);
    kit::releaseWindow("P");
}

TEST_F(WindowApi, TitleChangesReachTheWindow) {
    EXPECT_EQ(kit::windowTitle("W"), cp(uniqueTitle("Окно проверки")));
    kit::setWindowTitle("W", "Other");
    EXPECT_EQ(kit::windowTitle("W"), "Other");
}

TEST_F(WindowApi, TopLevelWindowsServeTheirTitleUntilReleased) {
    EXPECT_TRUE(kit::titleExists(uniqueTitle("Окно проверки")));
    kit::setWindowTitle("W", cp(uniqueTitle("Новое имя")));
    EXPECT_TRUE(kit::titleExists(uniqueTitle("Новое имя")));
    EXPECT_FALSE(kit::titleExists(uniqueTitle("Окно проверки")));
    kit::releaseWindow("W");
    EXPECT_FALSE(kit::titleExists(uniqueTitle("Новое имя")));
}

}  // namespace
