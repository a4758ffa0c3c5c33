#pragma once

#include <QRadioButton>

namespace platform {

// A radio button. The buttons that share a container form one group, of
// which at most one is selected. The action runs when the button becomes
// selected, by a click or from code, and never when it is deselected.
// Setting the value to true from code runs the action also when the button
// was already selected, the rule the check box follows. Like a button, a
// click does not take the focus.
class RadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioButton(const QString &caption, QWidget *parent = nullptr);

    bool value() const { return isChecked(); }
    // False deselects the button and leaves its partners as they are, so a
    // group may be left with none selected.
    void setValue(bool value);

signals:
    void action();
};

}
