// Inside the kit: the records of open windows and their controls, and the
// lookups by name that every public call goes through.
#pragma once

#include <QEventLoop>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/controls.h"
#include "platform/kit/windows.h"

class QAction;
class QListWidget;

namespace kit {
class TitleRegistration;
}

namespace kit::detail {

enum class Kind {
    Label,
    Button,
    CheckBox,
    TextBox,
    ComboBox,
    EditBox,
    ListBox,
    Grid,
    Image,
    MenuItem,
    ProgressBar,
    StatusBar,
    Custom
};

class GridWidget;

struct Control {
    std::string window;
    std::string name;
    Kind kind = Kind::Label;
    QPointer<QWidget> widget;
    QPointer<QAction> menuAction;  // menu items only
    GridWidget* grid = nullptr;    // grids only (same object as widget)
    Action onClick;
    Action onChange;
    Action onLostFocus;
    Action onEnter;
    Action onDblClick;
    std::function<void(int, int, bool)> onToggle;
    std::shared_ptr<FieldBinding> field;
    bool saveOnChange = false;
    bool numeric = false;
    bool upperCase = false;
    bool fitsText = false;  // a label defined without a width: as wide as its text
    std::string imageFile;
    bool hasFocus = false;  // so that a focus loss runs its handler once
};

struct HotKey {
    std::string keys;
    QKeySequence sequence;
    Action action;
};

class KitWindow;

struct WindowRec {
    std::string name;
    WindowSpec spec;
    QPointer<KitWindow> widget;
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<HotKey> hotKeys;
    std::unique_ptr<TitleRegistration> registration;
    QEventLoop* loop = nullptr;
    bool activated = false;
    bool released = false;
    bool enterMovesFocus = false;
    QSize lastSize;
};

// A top-level window: an optional menu bar above the client area that holds
// the controls, so that control positions are client positions.
class KitWindow : public QWidget {
  public:
    explicit KitWindow(WindowRec* rec);
    WindowRec* rec() const { return rec_; }
    QWidget* client() const { return client_; }
    // Puts the bar above the client area; the window grows by its height.
    void setMenuBar(QWidget* bar);

  protected:
    void closeEvent(class QCloseEvent* event) override;
    void resizeEvent(class QResizeEvent* event) override;

  private:
    void layoutChildren();

    WindowRec* rec_;
    QWidget* client_;
    QPointer<QWidget> menuBar_;
};

// The open window of that name, or null.
WindowRec* findWindow(const std::string& name);
// The open window; a run-time error when there is none.
WindowRec& window(const std::string& name);
Control* findControl(WindowRec& w, const std::string& name);
// The control; a run-time error when the window or control does not exist.
Control& control(const std::string& window, const std::string& name);
// Open windows in definition order.
std::vector<WindowRec*> openWindows();

// Adds a control record; a duplicate name is a run-time error.
Control& newControl(const std::string& window, const std::string& name, Kind kind);
// The control a widget belongs to, or null.
Control* controlOf(const QObject* widget);

// Runs a handler of a window, remembering that window for thisWindow().
void invokeIn(const std::string& window, const Action& action);

// Applies the optional font to a widget.
void applyFont(QWidget* widget, const std::optional<Font>& font, bool bold = false,
               bool italic = false);
void applyGeometry(QWidget* widget, const Rect& rect, int defaultWidth, int defaultHeight);

Qt::Alignment qtAlign(Align align);
// ".T.", "T", "1" and the like: a logical value given as text.
bool isTrueText(const std::string& text);

// The selected row of a list box (from 1), 0 when no row is selected: Qt makes
// the first row current, unselected, when an empty list takes the focus.
int selectedListRow(const QListWidget* list);

// Deletes every window's widget and title registration without running
// handlers (the application is going away).
void destroyAllWindows();

// The registry itself, for the window life cycle.
std::vector<std::unique_ptr<WindowRec>>& openRecords();
std::vector<std::string>& handlerStack();

}  // namespace kit::detail
