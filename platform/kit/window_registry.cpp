/*
 * Keeps the process-wide list of open window records and a stack of the names of windows whose
 * handlers are running. Both live in one function-local static reached through registry(). Lookups
 * by name walk these lists in order, and the throwing variants turn a miss into a run-time error.
 * KitWindow hands close requests to the kit and reports size changes to the window's size handler.
 * controlOf maps a widget back to its control through a "kitControl" property on the widget or an
 * ancestor. The remaining helpers translate fonts, geometry, alignment, logical text and list
 * selection for the control code.
 */
#include "platform/kit/window_registry.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QResizeEvent>
#include <QVariant>

#include "platform/kit/error_handler.h"
#include "platform/kit/fonts.h"
#include "platform/kit/instance/title_registry.h"
#include "platform/kit/text.h"

namespace kit::detail {
namespace {

// open owns the records in definition order; handlerStack holds window names with the innermost
// running handler last, and thisWindow reads its top.
struct Registry {
    std::vector<std::unique_ptr<WindowRec>> open;
    std::vector<std::string> handlerStack;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

KitWindow::KitWindow(WindowRec* rec)
    : QWidget(nullptr, Qt::Window), rec_(rec), client_(new QWidget(this)) {
    setObjectName(QString::fromStdString(rec->name));
    client_->setObjectName(QStringLiteral("kitClient"));
}

void KitWindow::setMenuBar(QWidget* bar) {
    // The old bar's height is subtracted so that replacing a bar grows the window only by the
    // difference: old 20, new 24 grows it by 4, while a first bar of 24 grows it by 24.
    const int old = menuBar_ ? menuBar_->sizeHint().height() : 0;
    menuBar_ = bar;
    const int grow = bar->sizeHint().height() - old;
    resize(width(), height() + grow);
    layoutChildren();
    bar->show();
}

void KitWindow::layoutChildren() {
    const int top = menuBar_ ? menuBar_->sizeHint().height() : 0;
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), top);
    // std::max keeps the client height at 0 rather than negative when the window is shorter than
    // the bar.
    client_->setGeometry(0, top, width(), std::max(0, height() - top));
}

void KitWindow::closeEvent(QCloseEvent* event) {
    // The kit decides; a release hides and deletes the widget itself.
    event->ignore();
    // A released window's widget may still get a close event before its deferred deletion;
    // skipping it keeps that from looking up a name that is already free.
    if (!rec_->released) requestClose(rec_->name);
}

void KitWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
    // No size handler before activation, after release, or for a size equal to the last one;
    // activation stores the shown size first, so the first show does not count as a change.
    if (!rec_->activated || rec_->released || event->size() == rec_->lastSize) return;
    rec_->lastSize = event->size();
    if (rec_->spec.onSize) invokeIn(rec_->name, rec_->spec.onSize);
}

WindowRec* findWindow(const std::string& name) {
    for (auto& w : registry().open) {
        if (w->name == name) return w.get();
    }
    return nullptr;
}

WindowRec& window(const std::string& name) {
    WindowRec* w = findWindow(name);
    if (!w) runtimeError("Window " + name + " not defined");
    return *w;
}

Control* findControl(WindowRec& w, const std::string& name) {
    for (auto& c : w.controls) {
        if (c->name == name) return c.get();
    }
    return nullptr;
}

Control& control(const std::string& windowName, const std::string& name) {
    Control* c = findControl(window(windowName), name);
    if (!c) runtimeError("Control " + name + " of " + windowName + " not defined");
    return *c;
}

std::vector<WindowRec*> openWindows() {
    std::vector<WindowRec*> out;
    for (auto& w : registry().open) out.push_back(w.get());
    return out;
}

// Each Control is held by unique_ptr, so the returned reference stays valid when the window's
// vector grows.
Control& newControl(const std::string& windowName, const std::string& name, Kind kind) {
    WindowRec& w = window(windowName);
    if (findControl(w, name))
        runtimeError("Control " + name + " of " + windowName + " already defined");
    auto c = std::make_unique<Control>();
    c->window = windowName;
    c->name = name;
    c->kind = kind;
    w.controls.push_back(std::move(c));
    return *w.controls.back();
}

// Checks the widget itself, then its ancestors. It stops after moving onto a top-level window, so
// that window's own property is never looked at.
Control* controlOf(const QObject* widget) {
    while (widget) {
        const QVariant v = widget->property("kitControl");
        if (v.isValid()) return static_cast<Control*>(v.value<void*>());
        widget = widget->parent();
        if (widget && widget->isWidgetType() && static_cast<const QWidget*>(widget)->isWindow())
            break;
    }
    return nullptr;
}

void invokeIn(const std::string& windowName, const Action& action) {
    if (!action) return;
    const Action copy = action;  // the handler may release its own window
    // Pushing and popping around the call makes nested handlers of different windows each see
    // their own window through thisWindow.
    registry().handlerStack.push_back(windowName);
    invoke(copy);
    registry().handlerStack.pop_back();
}

void applyFont(QWidget* widget, const std::optional<Font>& font, bool bold, bool italic) {
    // With no font and no style flags the widget keeps its inherited font untouched.
    if (!font && !bold && !italic) return;
    Font f = font.value_or(Font{});
    // The flags can only add bold or italic, never clear what the font itself asks for.
    f.bold = f.bold || bold;
    f.italic = f.italic || italic;
    widget->setFont(withFont(widget->font(), f));
}

void applyGeometry(QWidget* widget, const Rect& rect, int defaultWidth, int defaultHeight) {
    // A width or height of 0 or less takes the default: a rect {10, 10, 0, 25} with defaults 80×20
    // gives 80×25.
    const int w = rect.width > 0 ? rect.width : defaultWidth;
    const int h = rect.height > 0 ? rect.height : defaultHeight;
    widget->setGeometry(rect.x, rect.y, w, h);
}

Qt::Alignment qtAlign(Align align) {
    switch (align) {
        case Align::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Align::Left:
            break;
    }
    // Left falls through to here: left aligned and vertically centred like the others.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

bool isTrueText(const std::string& t) {
    // Exact matches only, so "True", "yes" or ".T. " with a trailing space count as false.
    return t == ".T." || t == ".t." || t == "T" || t == "t" || t == "1" || t == "true";
}

int selectedListRow(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // currentRow is counted from 0, so +1 gives rows from 1; a current item that is not selected
    // gives 0.
    return item && item->isSelected() ? list->currentRow() + 1 : 0;
}

// Window bookkeeping used by windows.cpp.
std::vector<std::unique_ptr<WindowRec>>& openRecords() {
    return registry().open;
}
std::vector<std::string>& handlerStack() {
    return registry().handlerStack;
}

}  // namespace kit::detail
