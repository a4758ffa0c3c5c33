#pragma once

#include <QLineEdit>

namespace platform {

class InputRules;

// A single-line text field with a length limit and a mask in the
// application's syntax (see InputRules: it also keeps the text one line), and focus events that report the
// keyboard focus moving within its window: a window turning inactive or a menu
// opening takes no focus from the field in this sense. The menu bar taking the
// focus leaves the field's selection in place, for the edit items.
class TextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    // 0: no limit. A lower limit never cuts what the field holds.
    void setLengthLimit(int limit);
    int lengthLimit() const;
    // A mask in the application's syntax; QLineEdit's own input mask is not used.
    void setEntryMask(const QString &mask);
    // Hides QLineEdit::setText: text set from code is kept whole, whatever
    // the limit or the mask, on one line, and shows its start rather than its end.
    void setText(const QString &text);

signals:
    void gotFocus();
    void lostFocus();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    InputRules *m_rules;
};

}
