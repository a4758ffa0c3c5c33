/*
 * Makes push buttons reachable by Tab but not focused by clicks.
 */
#include "platform/PushButton.h"

namespace platform {

PushButton::PushButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{
    setFocusPolicy(Qt::TabFocus);
}

}
