/*
 * Gives each window one child object, made on first use and found again as a direct child, that
 * lists the buttons holding the default and cancel roles. As the window's event filter it turns an
 * unmodified Return or Enter into a press of the newest usable default holder, and Escape into one
 * of the newest cancel holder. The default role is also mirrored onto the button's own default
 * flag.
 */
#include "platform/ButtonRoles.h"

#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {

// The roles of one window's buttons; lives as a child of the window and
// watches the keys that reach the window unused.
class WindowRoles : public QObject
{
    Q_OBJECT
public:
    static WindowRoles *of(QWidget *window)
    {
        auto *roles = window->findChild<WindowRoles *>(QString(), Qt::FindDirectChildrenOnly);
        return roles ? roles : new WindowRoles(window);
    }

    // Holders, oldest first.
    QList<QPointer<QPushButton>> defaults;
    QList<QPointer<QPushButton>> cancels;

    static void give(QList<QPointer<QPushButton>> &holders, QPushButton *button, bool on)
    {
        // Removing first keeps one entry per button and moves a role given again to the newest
        // end; removing nulls drops deleted buttons.
        holders.removeAll(button);
        holders.removeAll(nullptr);
        if (on)
            holders.append(button);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is dropped, so the keypad's Enter counts as unmodified.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier)
            return false;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return press(defaults);
        if (key->key() == Qt::Key_Escape)
            return press(cancels);
        return false;
    }

private:
    explicit WindowRoles(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    static bool press(const QList<QPointer<QPushButton>> &holders)
    {
        // Newest holder first; a button counts when enabled and visible within its window, even
        // while the window itself is hidden.
        for (auto it = holders.crbegin(); it != holders.crend(); ++it) {
            QPushButton *button = *it;
            if (button && button->isEnabled() && button->isVisibleTo(button->window())) {
                button->click();
                return true;
            }
        }
        return false;
    }
};

}

void setDefaultRole(QPushButton *button, bool on)
{
    WindowRoles::give(WindowRoles::of(button->window())->defaults, button, on);
    button->setDefault(on);
}

bool hasDefaultRole(const QPushButton *button)
{
    // Read from the button's own flag, which setDefaultRole keeps in step with the list.
    return button->isDefault();
}

void setCancelRole(QPushButton *button, bool on)
{
    WindowRoles::give(WindowRoles::of(button->window())->cancels, button, on);
}

bool hasCancelRole(const QPushButton *button)
{
    const auto *roles = button->window()->findChild<WindowRoles *>(QString(), Qt::FindDirectChildrenOnly);
    if (!roles)
        return false;
    for (const QPointer<QPushButton> &holder : roles->cancels) {
        if (holder == button)
            return true;
    }
    return false;
}

}

#include "ButtonRoles.moc"
