#include "platform/CheckBox.h"

namespace platform {

CheckBox::CheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::toggled, this, &CheckBox::action);
}

void CheckBox::setValue(bool value)
{
    // A change runs the action through toggled; an unchanged value does not toggle.
    if (value == isChecked())
        emit action();
    else
        setChecked(value);
}

}
