#pragma once

#include <QCheckBox>

namespace platform {

// A check box with one action: it runs once for each change of the value,
// whether by a click, the keyboard or an assistive tool's Toggle (which is no
// click), and each time code sets the value, also when the value does not
// change. So code that sets a switch can count on everything that follows the
// switch being brought in line with it. Like a button, a click does not take
// the focus.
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
