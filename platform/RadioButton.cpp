#include "platform/RadioButton.h"

namespace platform {

RadioButton::RadioButton(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::toggled, this, [this](bool selected) {
        if (selected)
            emit action();
    });
}

void RadioButton::setValue(bool value)
{
    if (value) {
        if (isChecked())
            emit action();
        else
            setChecked(true);
        return;
    }
    // Qt keeps the selected button of a group selected; step out of the group to let go.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}

}
