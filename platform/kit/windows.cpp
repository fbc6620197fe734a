/*
 * Handles the life of named windows. defineWindow builds a record and its KitWindow and appends it
 * to the registry. activateWindow shows the window and then returns, runs a nested loop or runs
 * the application loop, according to its kind. releaseOne tears a window down and moves its record
 * to a graveyard instead of freeing it, so a handler of that window still on the stack keeps valid
 * data. Settings that span windows (close refusal, the Enter default, the release hook) live in
 * one static WindowState. releaseAllWindows releases dependent windows newest first and the main
 * window last, then ends the process.
 */
#include "platform/kit/windows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/kit/application.h"
#include "platform/kit/boxes.h"
#include "platform/kit/error_handler.h"
#include "platform/kit/instance/title_registry.h"
#include "platform/kit/resources.h"
#include "platform/kit/scenario_runner.h"
#include "platform/kit/text.h"
#include "platform/kit/window_registry.h"

namespace kit {
namespace {

using detail::WindowRec;

// interactiveClose starts on; enterDefault seeds enterMovesFocus of windows defined later;
// releasingAll stops a second release pass; noActivateDone limits the no-activate request to the
// main window's first show.
struct WindowState {
    bool interactiveClose = true;
    bool enterDefault = false;
    bool releasingAll = false;
    bool noActivateDone = false;
    Action releaseHook;
    // Released records stay until exit: a handler of a released window may
    // still be on the stack.
    std::vector<std::unique_ptr<WindowRec>> graveyard;
};

WindowState& state() {
    static WindowState s;
    return s;
}

// Any old registration is dropped first, and an empty title leaves the window unregistered. The
// handlers capture the name, not the record, and look it up on each call, so a call arriving after
// release does nothing.
void registerTitle(WindowRec& w) {
    w.registration.reset();
    if (w.spec.title.empty()) return;
    const std::string name = w.name;
    TitleHandlers h;
    h.isMinimized = [name] { return detail::findWindow(name) && isMinimized(name); };
    h.restore = [name] {
        if (WindowRec* r = detail::findWindow(name)) r->widget->showNormal();
    };
    h.foreground = [name] {
        if (WindowRec* r = detail::findWindow(name)) {
            r->widget->raise();
            r->widget->activateWindow();
        }
    };
    h.close = [name] {
        if (detail::findWindow(name)) requestClose(name);
    };
    w.registration = std::make_unique<TitleRegistration>(utf8(w.spec.title), std::move(h));
}

// released is set before onRelease runs, so a release started from within that handler returns at
// once. The handler still sees the window shown. Then the registration goes, the widget is hidden
// and deleted later, a modal loop is quit so activateWindow returns, and the record moves to the
// graveyard, which frees the name.
void releaseOne(WindowRec& w) {
    if (w.released) return;
    w.released = true;
    if (w.spec.onRelease) detail::invokeIn(w.name, w.spec.onRelease);
    w.registration.reset();
    if (w.widget) {
        w.widget->hide();
        w.widget->deleteLater();
    }
    if (w.loop) w.loop->quit();
    auto& open = detail::openRecords();
    auto it = std::find_if(open.begin(), open.end(), [&](auto& p) { return p.get() == &w; });
    if (it != open.end()) {
        state().graveyard.push_back(std::move(*it));
        open.erase(it);
    }
}

// CustomizeWindowHint shows only the buttons listed; maximise needs both noMaximize and noSize
// off, since a fixed-size window cannot maximise.
Qt::WindowFlags flagsFor(const WindowSpec& spec) {
    Qt::WindowFlags f = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint;
    if (!spec.noMinimize) f |= Qt::WindowMinimizeButtonHint;
    if (!spec.noMaximize && !spec.noSize) f |= Qt::WindowMaximizeButtonHint;
    return f;
}

}  // namespace

void defineWindow(const WindowSpec& spec) {
    if (spec.name.empty()) runtimeError("Window without a name");
    if (detail::findWindow(spec.name)) runtimeError("Window " + spec.name + " already defined");
    if (spec.kind == WindowKind::Main) {
        for (WindowRec* w : detail::openWindows()) {
            if (w->spec.kind == WindowKind::Main) runtimeError("Main window already defined");
        }
    }
    auto rec = std::make_unique<WindowRec>();
    rec->name = spec.name;
    rec->spec = spec;
    // Resolved once here, so a later setEnterMovesFocus does not change windows already defined.
    rec->enterMovesFocus = spec.enterMovesFocus.value_or(state().enterDefault);
    // KitWindow keeps a raw pointer to the record; the record's address stays fixed because
    // unique_ptr moves it into the registry and later the graveyard.
    auto* widget = new detail::KitWindow(rec.get());
    rec->widget = widget;
    widget->setWindowFlags(flagsFor(spec));
    widget->setWindowTitle(toQt(spec.title));
    detail::applyFont(widget, spec.font);
    if (spec.background) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, QColor(spec.background->r, spec.background->g,
                                                  spec.background->b));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    // Left and top place the frame, as windowRect reports them, so a stored
    // position comes back where it was.
    widget->move(spec.rect.x, spec.rect.y);
    // Sizes below 1 become 1: a spec width of 0 gives a 1-pixel-wide window.
    widget->resize(std::max(spec.rect.width, 1), std::max(spec.rect.height, 1));
    if (spec.noSize) widget->setFixedSize(widget->size());
    if (!spec.icon.empty()) {
        const std::string file = resolveResource(spec.icon);
        // An empty result from resolveResource keeps the default icon.
        if (!file.empty()) widget->setWindowIcon(QIcon(QString::fromStdString(file)));
    }
    if (spec.kind == WindowKind::Modal) widget->setWindowModality(Qt::ApplicationModal);
    detail::openRecords().push_back(std::move(rec));
    registerTitle(*detail::openRecords().back());
}

void activateWindow(const std::string& name) {
    WindowRec& w = detail::window(name);
    // A second activation only brings the window to the front; onInit does not run again.
    if (w.activated) {
        bringToFront(name);
        return;
    }
    if (w.spec.center) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            QRect frame = w.widget->frameGeometry();
            frame.moveCenter(area.center());
            // The centred frame is clamped to the available area's top-left, so a window larger
            // than the screen starts at the area's corner rather than off-screen.
            w.widget->move(std::max(area.left(), frame.left()), std::max(area.top(), frame.top()));
        }
    }
    // A parent that started us "without activating" asks this of the main
    // window's first show.
    const bool noActivate = w.spec.kind == WindowKind::Main && !state().noActivateDone &&
                            qEnvironmentVariable("KIT_SHOW_NO_ACTIVATE") == "1";
    // The flag is set on the main window's first activation whether or not the variable is set, so
    // the variable is read at most once per process.
    if (w.spec.kind == WindowKind::Main) state().noActivateDone = true;
    if (noActivate) w.widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w.widget->show();
    if (noActivate) w.widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
    // activated is still false while onInit runs, so resizes made by onInit do not run onSize, and
    // lastSize starts from the shown size.
    w.lastSize = w.widget->size();
    if (w.spec.onInit) detail::invokeIn(name, w.spec.onInit);
    // onInit may release its own window; then no loop is entered and the window is not marked
    // activated.
    if (w.released) return;
    w.activated = true;
    switch (w.spec.kind) {
        case WindowKind::Child:
            return;
        case WindowKind::Modal: {
            QEventLoop loop;
            // releaseOne quits the loop through this pointer, which is how a modal activation
            // returns.
            w.loop = &loop;
            loop.exec();
            return;
        }
        case WindowKind::Main:
            // When the application loop ends, releaseAllWindows ends the process, so a main
            // activation never returns.
            QApplication::exec();
            releaseAllWindows(0);
    }
}

bool windowExists(const std::string& name) {
    return detail::findWindow(name) != nullptr;
}

void releaseWindow(const std::string& name) {
    WindowRec& w = detail::window(name);
    // releaseAllWindows does not return, so for the main window everything, itself included, is
    // released inside that call.
    if (w.spec.kind == WindowKind::Main) releaseAllWindows(0);
    releaseOne(w);
}

void releaseAllWindows(int exitCode) {
    // A second call, for example from a release handler, skips the release pass and goes straight
    // to flushing and exiting with its own code.
    if (!state().releasingAll) {
        state().releasingAll = true;
        // Dependent windows first, the latest first; the main window last.
        std::vector<WindowRec*> all;
        WindowRec* mainWindow = nullptr;
        for (WindowRec* w : detail::openWindows()) {
            if (w->spec.kind == WindowKind::Main) {
                mainWindow = w;
            } else {
                // Inserting at the front reverses definition order: main M, then children A and B,
                // gives B, A, M.
                all.insert(all.begin(), w);
            }
        }
        if (mainWindow) all.push_back(mainWindow);
        for (WindowRec* w : all) releaseOne(*w);
        if (state().releaseHook) invoke(state().releaseHook);
    }
    detail::scenarioFlush();
    std::fflush(nullptr);
    std::cout.flush();
    // std::_Exit runs no atexit handlers or static destructors, which is why buffered output is
    // flushed by hand just before.
    std::_Exit(exitCode);
}

namespace detail {

// Records are marked released so that a close event during deletion starts no close request; no
// onRelease handler runs. A widget already deleted leaves its QPointer null.
void destroyAllWindows() {
    for (auto& w : openRecords()) {
        w->released = true;
        w->registration.reset();
        delete w->widget.data();
    }
    for (auto& w : state().graveyard) delete w->widget.data();
}

}  // namespace detail

void setReleaseHook(Action hook) {
    state().releaseHook = std::move(hook);
}

void setInteractiveClose(bool allowed) {
    state().interactiveClose = allowed;
}
bool interactiveCloseAllowed() {
    return state().interactiveClose;
}
void setEnterMovesFocus(bool on) {
    state().enterDefault = on;
}

void requestClose(const std::string& name) {
    WindowRec& w = detail::window(name);
    // While closing is refused, the stop box shows and the window stays open without its close
    // handler being asked.
    if (!state().interactiveClose) {
        msgStop(kitTexts().closeRefused);
        return;
    }
    if (w.spec.onCloseRequest) {
        bool allow = true;
        const auto handler = w.spec.onCloseRequest;
        // The handler runs through invokeIn so thisWindow names this window; its answer comes back
        // through the captured reference.
        detail::invokeIn(name, [&] { allow = handler(); });
        if (!allow) return;
    }
    // Looked up again because the close handler may already have released the window itself.
    if (detail::findWindow(name)) releaseWindow(name);
}

bool activateWindowTitled(const Text& title) {
    const std::string key = utf8(title);
    if (!titleExists(key)) return false;
    // A busy owner may confirm late; the window is there all the same.
    sendTitleRequest(key, TitleRequest::Activate);
    return true;
}

void bringToFront(const std::string& name) {
    WindowRec& w = detail::window(name);
    // A minimised window is only restored, not raised or activated.
    if (w.widget->isMinimized()) {
        w.widget->showNormal();
        return;
    }
    w.widget->raise();
    w.widget->activateWindow();
}

bool isMinimized(const std::string& name) {
    return detail::window(name).widget->isMinimized();
}

Text windowTitle(const std::string& name) {
    return detail::window(name).spec.title;
}

void setWindowTitle(const std::string& name, const Text& title) {
    WindowRec& w = detail::window(name);
    w.spec.title = title;
    w.widget->setWindowTitle(toQt(title));
    // An existing registration is only retitled; an empty title or no registration goes through
    // registerTitle, which drops or creates it.
    if (w.registration && !title.empty()) {
        w.registration->setTitle(utf8(title));
    } else {
        registerTitle(w);
    }
}

Rect windowRect(const std::string& name) {
    const QWidget* widget = detail::window(name).widget;
    // For a top-level widget, x and y give the frame's position while width and height give the
    // client size.
    return {widget->x(), widget->y(), widget->width(), widget->height()};
}

void setWindowRect(const std::string& name, const Rect& rect) {
    QWidget* widget = detail::window(name).widget;
    widget->move(rect.x, rect.y);
    // The position is always applied; the size only when both width and height are positive.
    if (rect.width > 0 && rect.height > 0) widget->resize(rect.width, rect.height);
}

std::string thisWindow() {
    const auto& stack = detail::handlerStack();
    return stack.empty() ? std::string() : stack.back();
}

}  // namespace kit
