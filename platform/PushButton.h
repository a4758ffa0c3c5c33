#pragma once

#include <QPushButton>

namespace platform {

// A push button that the Tab key reaches but a click does not focus, so
// clicking it leaves the keyboard focus in the text field that had it.
// Pressing it from code is click(), which runs its handlers before returning.
// Its default and cancel roles are in ButtonRoles.h.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(const QString &caption, QWidget *parent = nullptr);
};

}
