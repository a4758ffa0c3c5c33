/*
 * Checks the console window's controls from their opening state on: every control against the
 * kControls design table (place, enabled, shown, text, help tag, spoken name), then the hot
 * buttons, roles, limits and timers, the toolbar, the tab chain, resizing, the locator filter,
 * length limits, Return and Escape, the pane lock, the preferences item and the Edit menu. init
 * stores the design window size before the console is fetched, so frames can be compared to fixed
 * rectangles. Helpers read a control's text, help tag or spoken name whatever its class, and the
 * Edit menu helpers open the menu before reading its enabled items.
 */
#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/Menu.h"
#include "core/Prefs.h"
#include "core/Resources.h"
#include "platform/Application.h"
#include "platform/BevelButton.h"
#include "platform/ButtonRoles.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/SystemIcons.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Timer.h"
#include "platform/WindowGeometry.h"
#include "support/FreshRun.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QtTest>

namespace {

// One row of the design table: what a control should show right after the opening.
struct ControlDesign
{
    const char *name;
    QRect frame; // in the window's content
    bool enabled;
    bool visible;
    // A nullptr skips the text check for that control.
    const char *text; // caption, label text or group title
    // Always compared; an empty string means no help tag.
    const char *helpTag;
    const char *spokenName; // the name a screen reader says; nullptr for a control it does not reach
};

// Start states right after the opening, in creation order.
const ControlDesign kControls[] = {
    {"EditField1", {5, 0, 725, 351}, true, true, "", "Move mouse out of this pane to Unlock", "Console"},
    {"DXCallsign", {100, 383, 101, 22}, true, true, "", "Enter Callsign of DX", "Callsign"},
    {"Frequency", {294, 383, 108, 22}, true, true, "", "Enter Frequency of DX", "Frequency"},
    {"DXLocator", {100, 415, 67, 22}, true, true, "", "Enter Grid Locator of DX (optional)", "Locator"},
    {"Comment", {294, 415, 224, 22}, true, true, "", "Enter other comments", "Comment"},
    {"InputField", {116, 482, 300, 22}, true, true, "", "Enter cluster command", "Command"},
    {"ConnectBtn", {553, 385, 91, 20}, true, true, "Connect", "Connect to chosen Cluster", "Connect"},
    {"SendBtn", {439, 483, 49, 20}, false, true, "Send", "Send cluster command", "Send"},
    {"BellBtn", {560, 523, 59, 20}, true, true, "Beep", "Beep when spot arrives on/off", "Beep"},
    {"VoiceBtn", {560, 470, 54, 20}, true, true, "Voice", "Voice announce Spots ", "Voice"},
    {"CheckBox3", {13, 464, 65, 20}, false, false, "Frozen", "", "Frozen"},
    {"StaticText1", {25, 384, 63, 20}, true, true, "Callsign", "", "Callsign"},
    {"StaticText2", {216, 384, 70, 20}, true, true, "Frequency", "", "Frequency"},
    {"StaticText3", {30, 416, 58, 20}, true, true, "Locator", "", "Locator"},
    {"SpotBtn", {408, 384, 49, 20}, false, true, "Spot", "Send Spot", "Spot"},
    {"GroupBox1", {13, 363, 518, 100}, true, true, "Send Spot", "", "Send Spot"},
    {"StaticText4", {220, 418, 64, 19}, true, true, "Comment", "", "Comment"},
    {"distancetext", {100, 440, 75, 20}, true, true, "", "", ""},
    {"BearingText", {184, 440, 100, 20}, true, true, "", "", ""},
    {"Clearbtn", {469, 385, 52, 20}, false, true, "Clear", "Clear all  Spot entry fields", "Clear"},
    {"BevelButton1", {176, 414, 25, 25}, true, true, "", "Show DX Location on MapQuest Map",
     "Show DX Location on MapQuest Map"},
    {"StaticText5", {39, 483, 71, 20}, true, true, "Command", "", "Command"},
    {"ChasingArrows1", {502, 356, 16, 16}, true, false, nullptr, "", nullptr},
    {"LastSpot", {184, 351, 99, 20}, true, true, "", "", ""},
    {"GroupBox2", {544, 363, 110, 84}, true, true, "Cluster", "", "Cluster"},
    {"SetupBtn", {560, 414, 80, 23}, true, true, "Settings", "", "Settings"},
    {"Locked", {716, 356, 11, 15}, true, false, nullptr, "", nullptr},
    {"PhoneticBtn", {560, 496, 80, 20}, false, true, "Phonetics",
     "Voice announces callsign phonetically - Alpha, Bravo etc", "Phonetics"},
    {"GroupBox3", {544, 449, 110, 101}, true, true, "Alert", "", "Alert"},
};

// Left edge of each hot button in content coordinates; everyControlStartsAtItsDesign pairs each
// with top 515 and a 41 by 35 size.
const int kHotButtonLefts[kHotButtonCount] = {10, 62, 115, 168, 220, 273, 326, 378, 431, 484};

// Reads the text a control shows by trying casts in turn; BevelButton comes first so its caption
// is what is read, and a control of none of these kinds gives an empty string.
QString textOf(const QWidget *control)
{
    if (const auto *bevel = qobject_cast<const platform::BevelButton *>(control))
        return bevel->caption();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(control))
        return field->text();
    if (const auto *pane = qobject_cast<const QPlainTextEdit *>(control))
        return pane->toPlainText();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    return {};
}

// The accessible Name, the text a screen reader announces.
QString spokenNameOf(QWidget *control)
{
    return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
}

// Bevel buttons keep their help tag apart from the tool tip; every other control uses its tool
// tip.
QString helpTagOf(const QWidget *control)
{
    if (const auto *bevel = qobject_cast<const platform::BevelButton *>(control))
        return bevel->helpTag();
    return control->toolTip();
}

}

class ConsoleControlsTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A new run and an open store before any preference is written.
        m_run = std::make_unique<FreshRun>();
        FreshRun::openStore();
        // The design size, so that every control sits at its design place; and
        // a callsign, so that activating the console opens no other window.
        Prefs::SetIntegerValue("Clusterwidth", 734, false);
        Prefs::SetIntegerValue("Clusterheight", 563, false);
        Prefs::SetStringValue("Callsign", "G4XYZ", false);
        m_console = Talvorek::instance();
        // Controls live on the central widget, and frames are compared in its coordinates.
        m_content = m_console->centralWidget();
    }

    // Called after every test; m_console and m_content are plain pointers and are not deleted
    // here.
    void cleanup() { m_run.reset(); }

    void everyControlStartsAtItsDesign()
    {
        QStringList names;
        for (const QWidget *child : m_content->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            names << child->objectName();
        // findChild searches recursively, so controls inside group boxes are found too, and mapTo
        // gives their frame in content coordinates.
        for (const ControlDesign &design : kControls) {
            const QString name = QString::fromLatin1(design.name);
            auto *control = m_content->findChild<QWidget *>(name);
            QVERIFY2(control, design.name);
            QCOMPARE(QRect(control->mapTo(m_content, QPoint()), control->size()), design.frame);
            QCOMPARE(control->isEnabled(), design.enabled);
            // isHidden reads each control's own flag; the window is not shown here, so isVisible
            // would be false for every control.
            QCOMPARE(!control->isHidden(), design.visible);
            if (design.text)
                QCOMPARE(textOf(control), QString::fromUtf8(design.text));
            QCOMPARE(helpTagOf(control), QString::fromUtf8(design.helpTag));
            if (design.spokenName)
                QCOMPARE(spokenNameOf(control), QString::fromUtf8(design.spokenName));
        }
        for (int i = 0; i < kHotButtonCount; ++i) {
            // All hot buttons share one object name, so they are reached through the array, and
            // each one's Index must match its position.
            HotButton *button = m_console->HotButton[i];
            QCOMPARE(button->Index, i);
            QCOMPARE(button->objectName(), QStringLiteral("HotButton"));
            QCOMPARE(button->geometry(), QRect(kHotButtonLefts[i], 515, 41, 35));
            QVERIFY(!button->isEnabled());
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            // gTitle supplies each button's spoken name.
            QCOMPARE(spokenNameOf(button), gTitle.at(i));
        }

        QVERIFY(platform::hasDefaultRole(m_console->ConnectBtn));
        QVERIFY(!platform::hasDefaultRole(m_console->SendBtn));
        QVERIFY(!platform::hasDefaultRole(m_console->SpotBtn));
        QVERIFY(platform::hasCancelRole(m_console->Clearbtn));
        QVERIFY(m_console->EditField1->isReadOnly());
        QVERIFY(!m_console->EditField1->isUndoRedoEnabled());
        // Caps the pane at 20000 blocks.
        QCOMPARE(m_console->EditField1->maximumBlockCount(), 20000);
        const QFontMetrics pane(m_console->EditField1->font());
        // Equal advances for 'i' and 'W' show a fixed-pitch font.
        QCOMPARE(pane.horizontalAdvance(QLatin1Char('i')), pane.horizontalAdvance(QLatin1Char('W')));
        QCOMPARE(m_console->LastSpot->textFormat(), Qt::PlainText);
        QCOMPARE(m_console->DXCallsign->lengthLimit(), 12);
        QCOMPARE(m_console->Frequency->lengthLimit(), 12);
        QCOMPARE(m_console->DXLocator->lengthLimit(), 6);
        QCOMPARE(m_console->Comment->lengthLimit(), 28);
        QCOMPARE(m_console->InputField->lengthLimit(), 0);
        // No timer is armed at the opening; periods are in milliseconds.
        for (const platform::Timer *timer : {m_console->Timer1, m_console->ConnectTimer, m_console->Timer2})
            QVERIFY(!timer->isArmed());
        QCOMPARE(m_console->Timer1->period(), 1000);
        QCOMPARE(m_console->ConnectTimer->period(), 10000);
        QCOMPARE(m_console->Timer2->period(), 2500);
    }

    void theToolbarHoldsItsItemsInOrder()
    {
        QStringList items;
        // Separators are listed as "|" and items with no text as "space", so the expected list
        // spells the bar from left to right.
        for (const QAction *item : m_console->findChild<QToolBar *>()->actions())
            items << (item->isSeparator() ? QStringLiteral("|") : item->text().isEmpty() ? QStringLiteral("space")
                                                                                     : item->text());
        QCOMPARE(items, QStringList({"Connect", "|", "Settings", "Buttons", "|", "space", "Voice", "Beep"}));
        // The systemIcon property names the platform icon each item shows.
        QCOMPARE(m_console->ConnectToolBarItem->property("systemIcon").toString(), QStringLiteral("macs/cnct"));
        QCOMPARE(m_console->SettingsToolbarItem->property("systemIcon").toString(), QStringLiteral("macs/tcus"));
        QCOMPARE(m_console->ToolbarItem1->property("systemIcon").toString(), QStringLiteral("macs/grid"));
        QCOMPARE(m_console->ConnectToolBarItem->toolTip(), QStringLiteral("Connect to Cluster"));
        QCOMPARE(m_console->SettingsToolbarItem->toolTip(), QStringLiteral("Ostrabel Preferences"));
        QCOMPARE(m_console->ToolbarItem1->toolTip(), QStringLiteral("Edit button commands"));
    }

    void tabVisitsTheFieldsAndButtonsInDesignOrder()
    {
        QStringList chain;
        QWidget *start = m_console->EditField1;
        // Walks the focus chain once round from the pane, keeping only widgets in the content that
        // take Tab focus; this leaves out the pane itself, the labels and the hot buttons, whose
        // policy is NoFocus.
        for (QWidget *w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
            if (m_content->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
                chain << w->objectName();
        }
        QCOMPARE(chain, QStringList({"DXCallsign", "Frequency", "DXLocator", "Comment", "InputField", "ConnectBtn",
                                     "SendBtn", "BellBtn", "VoiceBtn", "CheckBox3", "SpotBtn", "Clearbtn",
                                     "PhoneticBtn"}));
    }

    void onlyThePaneGrowsWithTheWindow()
    {
        showActive();
        const QPoint clearAt = m_console->Clearbtn->mapTo(m_content, QPoint());
        // From the design size of 734 by 563 the window grows by 100 across and 50 down. The pane
        // grows by both (725 by 351 becomes 825 by 401); Send, the hot buttons and Clear move down
        // by 50 (483 to 533, 515 to 565); the lock picture follows the lower right corner, from
        // 716,356 to 816,406.
        platform::setWindowWidth(*m_console, 834);
        platform::setWindowHeight(*m_console, 613);
        // Delivers the posted resize and layout events before the geometries are read.
        QCoreApplication::sendPostedEvents();

        QCOMPARE(m_content->size(), QSize(834, 613));
        QCOMPARE(m_console->EditField1->geometry(), QRect(5, 0, 825, 401));
        QCOMPARE(m_console->SendBtn->geometry(), QRect(439, 533, 49, 20));
        QCOMPARE(m_console->HotButton[9]->geometry(), QRect(484, 565, 41, 35));
        QCOMPARE(m_console->Locked->geometry(), QRect(816, 406, 11, 15));
        QCOMPARE(m_console->Clearbtn->mapTo(m_content, QPoint()), clearAt + QPoint(0, 50));
    }

    // The field admits the shape letter, letter, digit, digit, letter, letter, up to six
    // characters; the first pair shows in upper case and the last in lower case, and a character
    // that does not fit its place is dropped. For "1O91": '1' is refused in a letter place, 'O' is
    // taken, then '9' and '1' are refused in the second letter place, leaving "O".
    void theLocatorFieldTakesTheLocatorShape_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");

        QTest::newRow("six places, cases set by the field") << "io91WM" << "IO91wm";
        QTest::newRow("a square alone") << "jo01" << "JO01";
        QTest::newRow("no more than six") << "IO91wmx" << "IO91wm";
        QTest::newRow("a digit where a letter goes") << "1O91" << "O";
        QTest::newRow("a letter where a digit goes") << "IOx91" << "IO91";
        QTest::newRow("not a letter of A to Z") << QString::fromUtf8("\u00c9IO91") << "IO91";
    }

    void theLocatorFieldTakesTheLocatorShape()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QTest::keyClicks(m_console->DXLocator, typed);
        QCOMPARE(m_console->DXLocator->text(), shown);
    }

    void aLowerLimitCutsNothingAlreadyTyped()
    {
        platform::TextField *comment = m_console->Comment;
        // Thirty characters typed against the limit of 28 leave 28.
        QTest::keyClicks(comment, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"));
        QCOMPARE(comment->text().size(), 28);

        // The lower limit keeps the 28 characters, refuses a new one and still lets Backspace
        // remove one; only after clear() does the limit of 7 cut typing to "1234567".
        comment->setLengthLimit(7);
        QCOMPARE(comment->text().size(), 28);
        QTest::keyClick(comment, Qt::Key_X);
        QCOMPARE(comment->text().size(), 28);
        QTest::keyClick(comment, Qt::Key_Backspace);
        QCOMPARE(comment->text().size(), 27);

        comment->clear();
        QTest::keyClicks(comment, QStringLiteral("123456789"));
        QCOMPARE(comment->text(), QStringLiteral("1234567"));
    }

    void returnPressesTheLatestEnabledDefaultButton()
    {
        showActive();
        // Presses are counted through clicked signals; Return or keypad Enter goes to whichever
        // enabled button last took the default role.
        QSignalSpy connectPresses(m_console->ConnectBtn, &QPushButton::clicked);
        QSignalSpy sendPresses(m_console->SendBtn, &QPushButton::clicked);

        m_console->InputField->setFocus();
        QVERIFY(m_console->SendBtn->isEnabled());
        QTest::keyClick(m_console->InputField, Qt::Key_Return);
        QCOMPARE(sendPresses.size(), 1);
        QCOMPARE(connectPresses.size(), 0);

        // A click on "Send" leaves the focus, and so "Send", where they were.
        QTest::mouseClick(m_console->SendBtn, Qt::LeftButton);
        QCOMPARE(sendPresses.size(), 2);
        QVERIFY(m_console->InputField->hasFocus());
        QVERIFY(m_console->SendBtn->isEnabled());

        // The callsign field gives the role to "Spot", which is disabled: the
        // Connect button, which kept its role, is pressed.
        m_console->DXCallsign->setFocus();
        QVERIFY(!m_console->SendBtn->isEnabled());
        QVERIFY(platform::hasDefaultRole(m_console->SpotBtn));
        // Keypad Enter counts as Return.
        QTest::keyClick(m_console->DXCallsign, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(connectPresses.size(), 1);
        QCOMPARE(sendPresses.size(), 2);
    }

    // Escape acts as Clear, the button with the cancel role, and does nothing while that button is
    // disabled, as it is at the opening.
    void escapePressesClearOnceItIsEnabled()
    {
        showActive();
        m_console->DXCallsign->setFocus();
        QTest::keyClicks(m_console->DXCallsign, QStringLiteral("K1ABC"));
        QTest::keyClick(m_console->DXCallsign, Qt::Key_Escape);
        QCOMPARE(m_console->DXCallsign->text(), QStringLiteral("K1ABC"));

        // Once Clear is enabled, Escape empties the callsign field and leaves the focus in it.
        m_console->Clearbtn->setEnabled(true);
        QTest::keyClick(m_console->DXCallsign, Qt::Key_Escape);
        QVERIFY(m_console->DXCallsign->text().isEmpty());
        QVERIFY(m_console->DXCallsign->hasFocus());
    }

    // Entering the pane with the mouse ticks Frozen and shows the lock picture, and leaving hides
    // the picture. A WindowDeactivate event sent straight to the window turns Frozen off and hides
    // the picture, and a later entry does not show it again.
    void theMousePausesThePaneOnlyWhileTheWindowIsActive()
    {
        m_console->EditField1_MouseEnter();
        QVERIFY(m_console->CheckBox3->value());
        QVERIFY(!m_console->Locked->isHidden());
        m_console->EditField1_MouseExit();
        QVERIFY(m_console->Locked->isHidden());

        m_console->EditField1_MouseEnter();
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(m_console, &deactivate);
        QVERIFY(!m_console->CheckBox3->value());
        QVERIFY(m_console->Locked->isHidden());
        m_console->EditField1_MouseEnter();
        QVERIFY(m_console->Locked->isHidden());
    }

    void thePreferencesItemFollowsTheConnectCaption()
    {
        // The handler returns false both times; with the Connect button reading "Disconnect" it
        // also beeps once, which the run's desktop counts.
        QCOMPARE(m_console->_EditOstrabelPreferences_Action(), false);
        QCOMPARE(m_run->desktop.beeps, 0);
        m_console->ConnectBtn->setText(QStringLiteral("Disconnect"));
        QCOMPARE(m_console->_EditOstrabelPreferences_Action(), false);
        QCOMPARE(m_run->desktop.beeps, 1);
    }

    // A selection in the pane shows only while the pane has the focus.
    void thePaneHidesItsSelectionWithoutTheFocus()
    {
        platform::TextArea *pane = m_console->EditField1;
        pane->setPlainText(QStringLiteral("DX de N0TEST:    14025.0  K1ABC"));
        showActive();
        pane->setFocus();
        pane->selectAll();
        m_console->InputField->setFocus();
        // The focus moved away while the selection was kept.
        QVERIFY(!pane->hasFocus() && pane->textCursor().hasSelection());

        // The pane is grabbed with its selection while unfocused; moving to the end clears the
        // selection, so equal images show the selection was never drawn.
        const QImage selected = pane->viewport()->grab().toImage();
        pane->moveCursor(QTextCursor::End);
        QCOMPARE(selected, pane->viewport()->grab().toImage());
    }

    // The pane is read-only: of the edit items only Copy acts on it, after
    // Select All. A field's Clear takes its selection and nothing else.
    void theEditItemsTouchOnlyEditableSelectedText()
    {
        const QString shown = QStringLiteral("DX de N0TEST:    14025.0  K1ABC");
        m_console->EditField1->setPlainText(shown);
        showActive();
        m_console->EditField1->setFocus();
        // Ctrl+A selects the whole read-only pane.
        QTest::keyClick(m_console->EditField1, Qt::Key_A, Qt::ControlModifier);

        QCOMPARE(enabledEditItems(), QStringList({"EditCopy"}));
        // Choosing the disabled items must leave the pane's text as it was.
        for (const char *item : {"EditUndo", "EditCut", "EditPaste", "EditClear"})
            Menu::instance().choose(QString::fromLatin1(item));
        QCOMPARE(m_console->EditField1->toPlainText(), shown);
        QVERIFY(Menu::instance().choose(QStringLiteral("EditCopy")));
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);

        platform::TextField *field = m_console->DXCallsign;
        field->setFocus();
        // setText leaves no selection and the cursor is put at the start, so only Paste shows
        // enabled.
        field->setText(QStringLiteral("K1ABC"));
        field->setCursorPosition(0);
        QCOMPARE(enabledEditItems(), QStringList({"EditPaste"}));
        // Clear with no selection changes nothing.
        Menu::instance().choose(QStringLiteral("EditClear"));
        QCOMPARE(field->text(), QStringLiteral("K1ABC"));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // After Ctrl+A, Clear empties the field and choose reports it acted.
        QVERIFY(Menu::instance().choose(QStringLiteral("EditClear")));
        QCOMPARE(field->text(), QString());
    }

    // Escape closes a menu and leaves the keyboard focus in the menu bar; the
    // edit items still follow the command line the user was in.
    void afterEscapeTheEditItemsFollowTheCommandLine()
    {
        showActive();
        platform::TextField *command = m_console->InputField;
        command->setFocus();
        QTest::keyClicks(command, QStringLiteral("sh/dx 50"));
        command->selectAll();
        QMenu *edit = editMenu();
        openFromTheMenuBar(edit);
        QTest::keyClick(edit, Qt::Key_Escape);
        // After Escape the menu bar holds the keyboard focus.
        QCOMPARE(QApplication::focusWidget(), m_console->menuBar());

        // Ctrl+C sent to the menu bar still copies the command line's selection.
        QTest::keyClick(m_console->menuBar(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sh/dx 50"));

        openFromTheMenuBar(edit);
        const QStringList enabled = enabledEditItemsIn(edit);
        QTest::keyClick(edit, Qt::Key_Escape);
        // All five show enabled although the keyboard focus sits in the menu bar.
        QCOMPARE(enabled, QStringList({"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"}));
    }

private:
    // The Edit menu is taken as the second QMenu found under the menu bar; value() gives nullptr
    // when there are fewer than two.
    QMenu *editMenu() const { return m_console->menuBar()->findChildren<QMenu *>().value(1); }

    void openFromTheMenuBar(QMenu *menu)
    {
        // Activating the menu's action on the bar opens it as a click on its title does; the wait
        // returns once the menu shows.
        m_console->menuBar()->setActiveAction(menu->menuAction());
        QVERIFY(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    }

    void showActive()
    {
        m_console->show();
        m_console->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_console));
    }

    // The text-editing items that the Edit menu shows enabled when it opens.
    QStringList enabledEditItems()
    {
        QMenu *edit = editMenu();
        // Popping the menu up and closing it runs whatever updates its items as it opens, so the
        // states read afterwards are those a user would see.
        edit->popup(m_console->mapToGlobal(QPoint(10, 10)));
        edit->close();
        return enabledEditItemsIn(edit);
    }

    static QStringList enabledEditItemsIn(const QMenu *edit)
    {
        // Keeps the five text-editing items, matched by object name, in menu order, and drops any
        // other action.
        const QStringList editItems = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"};
        QStringList enabled;
        for (const QAction *action : edit->actions()) {
            if (editItems.contains(action->objectName()) && action->isEnabled())
                enabled << action->objectName();
        }
        return enabled;
    }

    // Owns this test's run, including the desktop that counts beeps.
    std::unique_ptr<FreshRun> m_run;
    Talvorek *m_console = nullptr;
    // The console's central widget, where the controls sit and frames are measured.
    QWidget *m_content = nullptr;
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ConsoleControlsTest)
#include "tst_console_controls.moc"
