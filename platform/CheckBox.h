#pragma once

#include <QCheckBox>

namespace platform {

// A check box with one action: it runs when the user changes the value, and
// each time code sets the value, also when the value does not change. So code
// that sets a switch can count on everything that follows the switch being
// brought in line with it. Like a button, a click does not take the focus.
class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(const QString &caption, QWidget *parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool value);

signals:
    void action();
};

}
