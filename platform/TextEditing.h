#pragma once

class QString;
class QWidget;

namespace platform {

// The edit items that a focused text field or text area carries out itself,
// known by their item names: "EditUndo", "EditCut", "EditCopy", "EditPaste"
// and "EditClear". An item applies only where it can act: none that changes
// the text acts on read-only text, Cut, Copy and Clear need a selection, and
// Undo needs something to undo.
namespace TextEditing {

bool applies(const QWidget *widget, const QString &itemName);

// Carries the item out when it applies; returns whether it did.
bool run(QWidget *widget, const QString &itemName);

}

}
