#include "platform/TextField.h"

#include "platform/InputRules.h"

#include <QFocusEvent>

namespace platform {

namespace {

bool movesFocusWithinWindow(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

}

TextField::TextField(QWidget *parent)
    : QLineEdit(parent), m_rules(new InputRules(this))
{
    setValidator(m_rules);
    connect(this, &QLineEdit::textChanged, m_rules, &InputRules::setCurrentText);
}

void TextField::setLengthLimit(int limit)
{
    m_rules->setLengthLimit(limit);
}

int TextField::lengthLimit() const
{
    return m_rules->lengthLimit();
}

void TextField::setEntryMask(const QString &mask)
{
    m_rules->setMask(mask);
}

void TextField::setText(const QString &text)
{
    m_rules->setTakingTextFromCode(true);
    // Joined here as well: a mask that refuses the joined text would leave
    // the line break on show.
    QLineEdit::setText(joinedLines(text));
    m_rules->setTakingTextFromCode(false);
    setCursorPosition(0);
}

void TextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (movesFocusWithinWindow(event))
        emit gotFocus();
}

void TextField::focusOutEvent(QFocusEvent *event)
{
    // After Escape closes a menu the menu bar keeps the focus, and QLineEdit
    // would drop its selection; it stays, as while a menu is open, so that
    // the edit items still find it.
    if (event->reason() == Qt::MenuBarFocusReason) {
        QFocusEvent asForAMenu(QEvent::FocusOut, Qt::PopupFocusReason);
        QLineEdit::focusOutEvent(&asForAMenu);
    } else {
        QLineEdit::focusOutEvent(event);
    }
    if (movesFocusWithinWindow(event))
        emit lostFocus();
}

}
