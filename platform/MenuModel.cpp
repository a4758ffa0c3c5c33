/*
 * Holds the application's menus as plain items and builds Qt menu bars from them. A chosen item
 * goes first to the front window's handlers, then to the application's, then to quitting or text
 * editing. Enabling is worked out again before a menu shows and before each shortcut lookup, then
 * copied onto every bar's actions, matched by object name.
 */
#include "platform/MenuModel.h"

#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/TextEditing.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace platform {

namespace {

// Brings the menu bars up to date as each key's shortcuts are about to be looked up.
class ShortcutWatch : public QObject
{
public:
    ShortcutWatch(std::function<void()> refresh, QObject *parent)
        : QObject(parent), m_refresh(std::move(refresh))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ShortcutOverride comes before Qt matches a key to a shortcut, so the enabling is current
        // when it does; the event is always passed on.
        if (event->type() == QEvent::ShortcutOverride)
            m_refresh();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_refresh;
};

}

QKeySequence MenuItem::keySequence() const
{
    QString portable = shortcut;
    // Cmd+ is written as Ctrl+ so that PortableText parses it: "Cmd+Shift+S" becomes
    // "Ctrl+Shift+S".
    portable.replace(QLatin1String("Cmd+"), QLatin1String("Ctrl+"));
    return QKeySequence(portable, QKeySequence::PortableText);
}

void MenuModel::appendMenu(const MenuItem &title)
{
    m_menus.append(Menu{title, {}});
}

void MenuModel::appendItem(const QString &menuName, const MenuItem &item)
{
    // An item whose menu has not been appended goes nowhere.
    for (Menu &menu : m_menus) {
        if (menu.title.name == menuName) {
            menu.items.append(item);
            return;
        }
    }
}

// Titles match as well as items, and the first match in menu order wins. The pointer points into
// the list, so it holds only until more menus or items are appended.
MenuItem *MenuModel::item(const QString &name)
{
    for (Menu &menu : m_menus) {
        if (menu.title.name == name)
            return &menu.title;
        for (MenuItem &entry : menu.items) {
            if (entry.name == name)
                return &entry;
        }
    }
    return nullptr;
}

bool MenuModel::choose(const QString &itemName)
{
    AppWindow *window = AppWindow::front();
    if (window && window->menuHandlers().has(itemName)) {
        window->menuHandlers().run(itemName);
        return true;
    }
    if (m_applicationHandlers.has(itemName)) {
        m_applicationHandlers.run(itemName);
        return true;
    }
    const MenuItem *chosen = item(itemName);
    if (chosen && chosen->kind == MenuItem::QuitItem)
        return quitApplication();
    // Otherwise the focused text widget's command decides the result.
    return TextEditing::run(TextEditing::target(), itemName);
}

void MenuModel::updateEnabling()
{
    const QWidget *text = TextEditing::target();
    for (Menu &menu : m_menus) {
        for (MenuItem &entry : menu.items)
            entry.enabled = entry.autoEnable || TextEditing::applies(text, entry.name);
    }
    if (applicationEnablingHandler)
        applicationEnablingHandler();
    if (AppWindow *window = AppWindow::front())
        window->eventEnableMenuItems();
}

void MenuModel::populate(QMenuBar *bar)
{
    // Clearing first lets the same bar be populated again without duplicate menus.
    bar->clear();
    for (const Menu &menu : std::as_const(m_menus)) {
        QMenu *qtMenu = bar->addMenu(menu.title.text);
        for (const MenuItem &entry : menu.items) {
            if (entry.isSeparator()) {
                qtMenu->addSeparator();
                continue;
            }
            QAction *action = qtMenu->addAction(entry.text);
            action->setObjectName(entry.name);
            action->setShortcut(entry.keySequence());
            // NoRole keeps Qt from moving an item to another menu because of its text.
            action->setMenuRole(QAction::NoRole);
            const QString name = entry.name;
            // Only the name is captured, so the item is looked up again when the action triggers.
            QObject::connect(action, &QAction::triggered, bar, [this, name] { choose(name); });
        }
        QObject::connect(qtMenu, &QMenu::aboutToShow, bar, [this] { refreshMenuBars(); });
    }
    // A bar is held through QPointer, so a bar that has since been deleted is removed in
    // refreshMenuBars.
    if (!m_bars.contains(bar))
        m_bars << bar;
    TextEditing::followFocus();
    // One application-wide filter, made on the first populate and owned by qApp.
    if (!m_shortcutWatch) {
        m_shortcutWatch = new ShortcutWatch([this] { refreshMenuBars(); }, qApp);
        qApp->installEventFilter(m_shortcutWatch);
    }
    refreshMenuBars();
}

void MenuModel::refreshMenuBars()
{
    updateEnabling();
    m_bars.removeAll(nullptr);
    for (const QPointer<QMenuBar> &bar : std::as_const(m_bars)) {
        const auto actions = bar->findChildren<QAction *>();
        for (QAction *action : actions) {
            // Actions whose name matches no item keep the state they have.
            if (const MenuItem *entry = item(action->objectName()))
                action->setEnabled(entry->enabled);
        }
    }
}

}
