#include "platform/PopupMenu.h"

#include <QScopedValueRollback>

namespace platform {

PopupMenu::PopupMenu(QWidget *parent)
    : QComboBox(parent)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_addingRow)
            emit change();
    });
}

void PopupMenu::addRow(const QString &text)
{
    // QComboBox chooses the first row added to an empty menu; undo that unseen.
    const QScopedValueRollback adding(m_addingRow, true);
    const int chosen = currentIndex();
    addItem(text);
    setCurrentIndex(chosen);
}

void PopupMenu::removeAllRows()
{
    clear();
}

}
