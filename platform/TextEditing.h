#pragma once

class QString;
class QWidget;

namespace platform {

// The edit items that a focused text field or text area carries out itself,
// known by their item names: "EditUndo", "EditCut", "EditCopy", "EditPaste"
// and "EditClear". An item applies only where it can act: none that changes
// the text acts on read-only text, Cut, Copy and Clear need a selection,
// Undo needs something to undo and Paste needs text on the clipboard.
namespace TextEditing {

bool applies(const QWidget *widget, const QString &itemName);

// Carries the item out when it applies; returns whether it did.
bool run(QWidget *widget, const QString &itemName);

// Starts following the keyboard focus, so that target() still knows the
// control a menu took it from. Once is enough; later calls do nothing.
void followFocus();

// The control the edit items act on: the focus widget, or, while the menu
// bar or a menu holds the focus (as the menu bar keeps it after Escape), the
// control that held it last in the active window.
QWidget *target();

}

}
