/*
 * Tests the platform controls outside any dialog. Check boxes and radio buttons must emit their
 * action signal step by step exactly as the data tables prescribe. A pop-up menu must emit change
 * only when its chosen row moves. A tab panel must show only the page its value names and must
 * ignore values that name no page.
 */
#include "platform/CheckBox.h"
#include "platform/PopupMenu.h"
#include "platform/RadioButton.h"
#include "platform/TabPanel.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QtTest>

// The platform controls the preferences dialog is built from: check boxes,
// radio button groups, pop-up menus and the tab panel.
class PreferencesControlsTest : public QObject
{
    Q_OBJECT
private slots:
    void checkBoxActionRunsOncePerChange_data()
    {
        QTest::addColumn<QString>("steps"); // c(lick), a(ssistive tool's Toggle), t(rue) or f(alse)
        QTest::addColumn<int>("actions");
        QTest::addColumn<bool>("value");

        QTest::newRow("click") << "c" << 1 << true;
        QTest::newRow("assistive tool's Toggle") << "a" << 1 << true;
        QTest::newRow("click, then Toggle") << "ca" << 2 << false;
        QTest::newRow("true changes") << "t" << 1 << true;
        // Every step emits action exactly once, even setValue(false) on an already unchecked box;
        // "ca" checks then unchecks, so it ends false after two actions.
        QTest::newRow("false keeps, runs all the same") << "f" << 1 << false;
    }

    void checkBoxActionRunsOncePerChange()
    {
        QFETCH(QString, steps);
        QFETCH(int, actions);
        QFETCH(bool, value);
        platform::CheckBox box(QStringLiteral("Box"));
        QSignalSpy ran(&box, &platform::CheckBox::action);

        for (const QChar step : steps) {
            switch (step.toLatin1()) {
            case 'c': box.click(); break;
            case 'a':
                // The Toggle an assistive tool sends must act like a click: it flips the value and
                // emits action once.
                QAccessible::queryAccessibleInterface(&box)->actionInterface()->doAction(
                    QAccessibleActionInterface::toggleAction());
                break;
            case 't': box.setValue(true); break;
            default: box.setValue(false); break;
            }
        }

        QCOMPARE(ran.count(), actions);
        QCOMPARE(box.value(), value);
    }

    void radioActionRunsOnlyOnSelection_data()
    {
        QTest::addColumn<QString>("steps"); // per step: button a or b, then c(lick), t(rue) or f(alse)
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("selected");

        // Button a starts selected. Action runs for a click on an unselected button and for any
        // setValue(true), even on the selected one. setValue(false) and a click on the selected
        // button run none, and "af" leaves neither selected.
        QTest::newRow("click the other") << "bc" << "b" << "b";
        QTest::newRow("true selects and deselects the partner") << "bt" << "b" << "b";
        QTest::newRow("true on the selected runs again") << "at" << "a" << "a";
        QTest::newRow("false on the partner runs nothing") << "bf" << "" << "a";
        QTest::newRow("false on the selected leaves none") << "af" << "" << "";
        QTest::newRow("false then true, as an opening") << "afbt" << "b" << "b";
        QTest::newRow("click the selected") << "ac" << "" << "a";
    }

    void radioActionRunsOnlyOnSelection()
    {
        QFETCH(QString, steps);
        QFETCH(QString, actions);
        QFETCH(QString, selected);
        QWidget group;
        platform::RadioButton a(QStringLiteral("A"), &group);
        platform::RadioButton b(QStringLiteral("B"), &group);
        a.setGeometry(0, 0, 80, 20);
        b.setGeometry(0, 20, 80, 20);
        // Selecting a before the connections keeps this step out of the recorded actions.
        a.setValue(true);
        QString ran;
        connect(&a, &platform::RadioButton::action, [&] { ran += 'a'; });
        connect(&b, &platform::RadioButton::action, [&] { ran += 'b'; });

        // Steps come in pairs of button and action; a trailing odd character is ignored.
        for (qsizetype i = 0; i + 1 < steps.size(); i += 2) {
            platform::RadioButton &button = steps.at(i) == 'a' ? a : b;
            switch (steps.at(i + 1).toLatin1()) {
            case 'c': button.click(); break;
            case 't': button.setValue(true); break;
            default: button.setValue(false); break;
            }
        }

        QCOMPARE(ran, actions);
        // Spells the selected buttons as letters: "ab" would mean both, "" none.
        QCOMPARE(QString(a.value() ? "a" : "") + (b.value() ? "b" : ""), selected);
    }

    void popUpChangesOnlyWhenTheChosenRowDoes()
    {
        platform::PopupMenu menu;
        QSignalSpy changes(&menu, &platform::PopupMenu::change);

        menu.addRow(QStringLiteral("one"));
        menu.addRow(QStringLiteral("two"));
        // Adding rows chooses none: chosenRow stays -1 and chosenText empty until a row is chosen.
        QCOMPARE(menu.chosenRow(), -1);
        QCOMPARE(menu.chosenText(), QString());
        QCOMPARE(changes.count(), 0);

        menu.chooseRow(1);
        QCOMPARE(menu.chosenText(), QStringLiteral("two"));
        // A row added after the chosen one keeps the choice at 1 and emits nothing.
        menu.addRow(QStringLiteral("three"));
        QCOMPARE(menu.chosenRow(), 1);
        QCOMPARE(changes.count(), 1);

        // Removing every row drops the choice to -1, which counts as a change.
        menu.removeAllRows();
        QCOMPARE(menu.chosenRow(), -1);
        QCOMPARE(changes.count(), 2);
    }

    void tabPanelShowsThePageOfItsValue()
    {
        QWidget window;
        platform::TabPanel panel({QStringLiteral("First"), QStringLiteral("Second")}, &window);
        panel.setGeometry(10, 10, 300, 200);
        window.show();

        panel.setValue(1);
        // Page 2 does not exist, so this call is ignored and the value stays 1.
        panel.setValue(2); // no such page

        QCOMPARE(panel.value(), 1);
        QVERIFY(panel.page(0)->isHidden() && panel.page(1)->isVisible());
        // The shown page fills the whole panel, at the panel's own origin: 300 by 200.
        QCOMPARE(panel.page(1)->geometry(), QRect(0, 0, 300, 200));
    }
};

QTEST_MAIN(PreferencesControlsTest)
#include "tst_preferences_controls.moc"
