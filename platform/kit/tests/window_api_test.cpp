// The kit's interface used in-process: properties by name, window life cycle,
// title registration and data binding on a stand-in field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <memory>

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
    kit::setResourceResolver([&](const std::string& name) {
        return name == "PIC_RES" ? file.toStdString() : std::string();
    });
    kit::addImage("W", {.name = "I", .rect = {0, 0, 0, 0}, .file = "PIC_RES"});
    kit::addImage("W", {.name = "J", .file = "missing.png"});
    const auto* label = static_cast<QLabel*>(kit::controlWidget("W", "I"));
    EXPECT_EQ(label->pixmap().width(), 4);
    EXPECT_TRUE(static_cast<QLabel*>(kit::controlWidget("W", "J"))->pixmap().isNull());
    EXPECT_EQ(kit::getValue("W", "I"), "PIC_RES");
    kit::setResourceResolver(nullptr);
    QFile::remove(file);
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
