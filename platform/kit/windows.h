// Named windows: definition, activation, release and the close refusal.
#pragma once

#include <string>

#include "platform/kit/types.h"

namespace kit {

enum class WindowKind {
    Main,   // activation enters the message loop and does not return
    Child,  // activation shows the window and returns
    Modal,  // activation runs a nested loop until the window is released
};

struct WindowSpec {
    std::string name{};
    WindowKind kind = WindowKind::Child;
    Text title{};
    Rect rect{0, 0, 400, 300};
    bool center = false;  // centred on the screen at activation
    Font font{};
    std::string icon{};  // icon file in the current folder; missing: the default icon
    bool noMaximize = false;
    bool noMinimize = false;
    bool noSize = false;  // not resizable
    std::optional<Color> background{};  // the client area's colour; unset: the style's
    // Enter in a text box, combo box or check box moves the focus to the next
    // control; unset: the kit's default (setEnterMovesFocus).
    std::optional<bool> enterMovesFocus{};
    Action onInit{};     // at activation, before the window takes input
    Action onRelease{};  // once, when the window is released
    Action onSize{};     // after a size change or maximising
    // A user's close request; returning false keeps the window open.
    std::function<bool()> onCloseRequest{};
};

// Defines a window. Defining a name that exists is a run-time error: check
// windowExists first. A second main window is a run-time error too.
void defineWindow(const WindowSpec& spec);

// Shows the window (see WindowKind for when it returns). An unknown name is a
// run-time error.
void activateWindow(const std::string& name);

bool windowExists(const std::string& name);

// Releases a window: its release handler runs, then it is gone and its name
// free. Releasing the main window releases all windows.
void releaseWindow(const std::string& name);

// Runs every window's release handler once (the main window's last), then the
// release hook, and ends the process with exitCode.
[[noreturn]] void releaseAllWindows(int exitCode = 0);

// What release-all runs after the windows, e.g. closing all tables.
void setReleaseHook(Action hook);

// While off, a user's close request on any window shows the stop box
// "Закрытие не допускается" and closes nothing. On by default.
void setInteractiveClose(bool allowed);
bool interactiveCloseAllowed();

// Default for WindowSpec::enterMovesFocus (off at start).
void setEnterMovesFocus(bool on);

// A user's close request on a window (the close box), refusal included.
void requestClose(const std::string& name);

// Restores a minimised window, else raises and activates it.
void bringToFront(const std::string& name);

// The same for a top-level window of any of these programs, found by its exact
// title through the window-title protocol; false when there is none. True
// once the window is found, even when its owner is too busy to confirm.
bool activateWindowTitled(const Text& title);
bool isMinimized(const std::string& name);

Text windowTitle(const std::string& name);
void setWindowTitle(const std::string& name, const Text& title);
Rect windowRect(const std::string& name);  // frame position, client size
void setWindowRect(const std::string& name, const Rect& rect);

// The window whose handler is running now (innermost); empty outside handlers.
std::string thisWindow();

}  // namespace kit
