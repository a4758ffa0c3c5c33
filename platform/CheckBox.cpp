#include "platform/CheckBox.h"

namespace platform {

CheckBox::CheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QCheckBox::clicked, this, &CheckBox::action);
}

void CheckBox::setValue(bool value)
{
    setChecked(value);
    emit action();
}

}
