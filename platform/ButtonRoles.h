#pragma once

class QPushButton;

namespace platform {

// Default and cancel roles of push buttons, given and taken at run time, in
// any window, dialog or not. In the button's window, a Return or Enter that
// no control used presses a default button and Escape a cancel button.
//
// Several buttons may hold a role at once. The key then presses, of the
// holders that are enabled and visible, the one that took the role most
// recently; when none is, the key does nothing. A button shows that it holds
// the default role.
//
// The button must already sit in its window.
void setDefaultRole(QPushButton *button, bool on);
bool hasDefaultRole(const QPushButton *button);
void setCancelRole(QPushButton *button, bool on);
bool hasCancelRole(const QPushButton *button);

}
