/*
 * Tests the application menu bar: the order of menus and items, how choose dispatches to the front
 * window's handlers before the application's, and how updateEnabling sets each item's enabled
 * flag. Before each test, init binds an application handler for EditEditButtons that logs
 * "application". A HandlerWindow adds a window handler for the same item that logs "window", and
 * its enabling hook turns on the preferences item.
 */
#include "core/Menu.h"
#include "platform/AppWindow.h"

#include <QtTest>

namespace {

class HandlerWindow : public platform::AppWindow
{
public:
    // m_log is not owned; the test's log must outlive the window.
    explicit HandlerWindow(QStringList *log) : m_log(log)
    {
        menuHandlers().bind(QStringLiteral("EditEditButtons"), [this] {
            *m_log << QStringLiteral("window");
            return false;
        });
    }
    void eventEnableMenuItems() override { EditOstrabelPreferences()->enable(); }

private:
    QStringList *m_log;
};

// Waits for real activation, because dispatch and enabling depend on the front window.
void activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

}

class MenuTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_log.clear();
        Menu::instance().applicationHandlers().bind(QStringLiteral("EditEditButtons"), [this] {
            m_log << QStringLiteral("application");
            return false;
        });
    }

    void theMenusHoldTheirItemsInOrder()
    {
        QStringList names;
        for (const platform::Menu &menu : Menu::instance().menus()) {
            names << menu.title.text;
            for (const platform::MenuItem &item : menu.items)
                names << item.name;
        }
        // Each menu's title text comes before its items' names, in menu bar order.
        QCOMPARE(names, QStringList({"File", "FileQuit", "Edit", "EditUndo", "UntitledMenu2", "EditCut",
                                     "EditCopy", "EditPaste", "EditClear", "EditOstrabelPreferences",
                                     "EditEditButtons", "Help", "HelpCheckforupdates", "About"}));
        QCOMPARE(EditOstrabelPreferences()->keySequence(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    }

    void theFrontWindowsHandlerComesFirst()
    {
        auto *window = new HandlerWindow(&m_log);
        activate(window);
        // With the window in front only its handler runs; after close only the application's runs.
        // Choose reports true both times, which gives the log order checked below.
        QVERIFY(Menu::instance().choose(QStringLiteral("EditEditButtons")));
        window->close();
        QVERIFY(Menu::instance().choose(QStringLiteral("EditEditButtons")));
        QCOMPARE(m_log, QStringList({"window", "application"}));
    }

    void anItemBoundNowhereDoesNothing()
    {
        // No handler is bound for this item anywhere, so choose reports false and nothing runs.
        QVERIFY(!Menu::instance().choose(QStringLiteral("HelpCheckforupdates")));
        QVERIFY(m_log.isEmpty());
    }

    void enablingFollowsTheFlagsThenTheHandlers()
    {
        Menu &menu = Menu::instance();
        menu.applicationEnablingHandler = [] { About()->enable(); };
        About()->enabled = false;
        menu.updateEnabling();
        QVERIFY(About()->enabled);
        QVERIFY(menu.item(QStringLiteral("EditEditButtons"))->enabled);
        // With no window in front, nothing enables the preferences item.
        QVERIFY(!EditOstrabelPreferences()->enabled);

        auto *window = new HandlerWindow(&m_log);
        activate(window);
        menu.updateEnabling();
        QVERIFY(EditOstrabelPreferences()->enabled);
        window->close();
        // Cleared because the Menu instance outlives this test.
        menu.applicationEnablingHandler = nullptr;
    }

private:
    QStringList m_log;
};

QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
