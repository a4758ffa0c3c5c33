#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QMenuBar;

namespace platform {

// One item of the menu bar: a menu's own row, a command or a separator.
struct MenuItem
{
    enum Kind { Plain, AboutItem, PreferencesItem, QuitItem };

    QString name;
    QString text;
    QString shortcut; // "Cmd+Q" style; Cmd is Ctrl here
    bool autoEnable = false;
    Kind kind = Plain;
    bool enabled = false;

    bool isSeparator() const { return text == QLatin1String("-"); }
    void enable() { enabled = true; }
    QKeySequence keySequence() const;
};

struct Menu
{
    MenuItem title;
    QList<MenuItem> items;
};

using MenuHandler = std::function<bool()>;

// Menu handlers bound to item names; one table for the application, one per window.
class MenuHandlers
{
public:
    void bind(const QString &itemName, MenuHandler handler) { m_handlers.insert(itemName, std::move(handler)); }
    bool has(const QString &itemName) const { return m_handlers.contains(itemName); }
    bool run(const QString &itemName) const { return m_handlers.value(itemName)(); }

private:
    QHash<QString, MenuHandler> m_handlers;
};

// The application's menus as data. Each window shows them in a Qt menu bar of its
// own; choosing an item runs the front window's handler of that name, else the
// application's, else nothing.
class MenuModel
{
public:
    virtual ~MenuModel() = default;

    void appendMenu(const MenuItem &title);
    void appendItem(const QString &menuName, const MenuItem &item);

    const QList<Menu> &menus() const { return m_menus; }
    MenuItem *item(const QString &name);

    MenuHandlers &applicationHandlers() { return m_applicationHandlers; }

    // Runs the chosen item's handler; false when nothing is bound to it.
    bool choose(const QString &itemName);
    // Brings the enabled states up to date: the auto-enable flags first, then the
    // application's and the front window's enabling handlers.
    void updateEnabling();

    // Builds Qt menus for one window's menu bar; they follow this model. Their
    // states are brought up to date when a menu opens and before a shortcut
    // is dispatched, so that a key finds its item as the menu would show it.
    void populate(QMenuBar *bar);

    std::function<void()> applicationEnablingHandler;

private:
    void refreshMenuBars();

    QList<Menu> m_menus;
    MenuHandlers m_applicationHandlers;
    QList<QPointer<QMenuBar>> m_bars;
    QPointer<QObject> m_shortcutWatch;
};

}
