#pragma once

#include <functional>

class QLabel;
class QMessageBox;

// For checks of what the desktop's own message boxes show: once the next one
// is on screen, hands it to `read` and then dismisses it, as Escape would.
void readNextMessageBox(const std::function<void(QMessageBox *)> &read);

// A message box's label by its name in Qt: "qt_msgbox_label" holds the
// message, "qt_msgbox_informativelabel" the explanation.
QLabel *messageBoxLabel(QMessageBox *box, const char *name);
