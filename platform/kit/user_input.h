// Inside the kit: what a user's input does to a control. The widgets' own
// events and the scenario runner both come through here, so that a scenario
// fires exactly the handlers that a person would.
#pragma once

#include <string>

#include "platform/kit/window_registry.h"

namespace kit::detail {

// Moves the focus to the control (when it can take it); the control that had
// it runs its focus-loss handler once.
void moveFocus(WindowRec& w, Control* target);
// The control after `from` in the window's focus chain that can take the focus.
void focusNext(WindowRec& w, QWidget* from);

// True while a modal window other than this one takes all input.
bool inputBlocked(const WindowRec& w);

// A click: button, check box, menu item or label with an action.
void userPress(Control& c);
// Focus into the control and its text replaced by typing (a check box set to
// the state given, clicked only when it is not in that state already); false
// when the control takes no text.
bool userType(Control& c, const std::string& text);
// Row from 1; false when the control has no rows or the row does not exist.
bool userSelect(Control& c, int row);
bool userDblClick(Control& c, int row);
// A key such as "Enter", "Space", "Ctrl+C" to the window's hot keys or, else,
// its focused control; false when the key name is unknown.
bool userKey(WindowRec& w, const std::string& keys);

// The user changed a control's value: save when bound so, then on change.
void fireChange(Control& c);
// Toggles a check-box cell of a grid as Space or a double click does.
void toggleCheckCell(Control& c, int row);

// Writes a bound control's value into its field.
void saveControl(Control& c);

// Installs the kit's handling of focus and keys on a control's widget.
void watchWidget(Control& c, QWidget* widget);

}  // namespace kit::detail
