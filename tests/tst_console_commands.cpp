/*
 * Drives the console window through its command controls and checks what reaches a node played by
 * a QTcpServer on the loopback. Before each test, init builds a fresh run, opens the store, stores
 * a callsign and only then fetches the console; cleanup drops the run and the server.
 * connectToNode points the console's socket at the server and reads away the login traffic up to a
 * marker line, so expectNodeReceives can compare the next bytes exactly. Other tests read the
 * console's state instead: enabled buttons, the default role, field limits, the distance and
 * bearing labels, and the URLs and sounds the run's desktop records. Each _data function feeds
 * rows to the test of the same name.
 */
#include "console/ConsoleSettings.h"
#include "console/HotButtonTable.h"
#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "core/Resources.h"
#include "platform/Application.h"
#include "platform/BevelButton.h"
#include "platform/BusyWheel.h"
#include "platform/ButtonRoles.h"
#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/TcpSocket.h"
#include "platform/TextField.h"
#include "platform/Timer.h"
#include "support/ConsoleProbe.h"
#include "support/FreshRun.h"
#include "support/LoopbackPorts.h"

#include <QAccessible>
#include <QAction>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// Degree sign appended to the bearing figures in expected label texts, written as a Unicode escape
// so the source stays ASCII.
const QString kDegree = QStringLiteral("\u00B0");

}

// The console's own commands against a node on the loopback: the command line,
// the hot buttons, the spot entry and posting, the globe button and the alert
// switches with their toolbar twins.
class ConsoleCommandsTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function, so each one starts with a new run and an open
    // store before any preference is written.
    void init()
    {
        m_run = std::make_unique<FreshRun>();
        FreshRun::openStore();
        // A callsign, so that activating the console opens no other window.
        Prefs::SetStringValue("Callsign", "G4XYZ", false);
        // Fetched only after the store is open and the callsign is stored.
        m_console = Talvorek::instance();
    }

    // Called after every test; destroying the server closes its listening socket, and the next
    // init builds everything again.
    void cleanup()
    {
        m_run.reset();
        m_node.reset();
    }

    // Each row pairs the text typed with the exact bytes the node must receive: the text as typed
    // plus CR LF, with no trimming or case change. An empty command still sends a bare CR LF, and
    // U+00C9 goes out as its two UTF-8 bytes.
    void theCommandLineSendsExactlyWhatWasTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("line");

        QTest::newRow("command") << "SH/DX 20" << QByteArray("SH/DX 20\r\n");
        QTest::newRow("blanks kept, case kept") << "  sh/dx  " << QByteArray("  sh/dx  \r\n");
        QTest::newRow("empty") << "" << QByteArray("\r\n");
        QTest::newRow("beyond ASCII, as UTF-8") << u"TALK SP3\u00C9"_qs << QByteArray("TALK SP3\xc3\x89\r\n");
    }

    void theCommandLineSendsExactlyWhatWasTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, line);
        // A null node means the connection or the login drain did not finish within its waits.
        QTcpSocket *node = connectToNode();
        QVERIFY(node);
        showActive();

        // The command line's focus is what enables Send and gives it the default role, which the
        // checks after the click expect to survive the send.
        m_console->InputField->setFocus();
        QTest::keyClicks(m_console->InputField, typed);
        QTest::mouseClick(m_console->SendBtn, Qt::LeftButton);

        // The busy wheel shows once the line is sent; isHidden reads the control's own flag.
        QVERIFY(!m_console->ChasingArrows1->isHidden());
        QVERIFY(m_console->InputField->text().isEmpty());
        QVERIFY(m_console->InputField->hasFocus());
        QVERIFY(m_console->SendBtn->isEnabled());
        QVERIFY(platform::hasDefaultRole(m_console->SendBtn));
        expectNodeReceives(node, line);
    }

    // The index picks a button in the console's HotButton array and arCluster is written to
    // gARtype. The rows show one button sending a different command for each node type, and button
    // 8 with the flag set having an empty command, so only CR LF goes out.
    void aHotButtonSendsTheCommandOfTheNodeType_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("arCluster");
        QTest::addColumn<QByteArray>("line");

        QTest::newRow("ALL, AR-Cluster") << 0 << true << QByteArray("SH/DX/10\r\n");
        QTest::newRow("ALL, DX-Spider") << 0 << false << QByteArray("SH/DX\r\n");
        QTest::newRow("HF, AR-Cluster") << 1 << true << QByteArray("SH/DX/10 1800-29700\r\n");
        QTest::newRow("WCY, AR-Cluster: its empty command") << 8 << true << QByteArray("\r\n");
        QTest::newRow("WCY, DX-Spider") << 8 << false << QByteArray("SH/WCY\r\n");
        QTest::newRow("WWV, DX-Spider") << 9 << false << QByteArray("SH/WWV\r\n");
    }

    void aHotButtonSendsTheCommandOfTheNodeType()
    {
        QFETCH(int, index);
        QFETCH(bool, arCluster);
        QFETCH(QByteArray, line);
        QTcpSocket *node = connectToNode();
        QVERIFY(node);
        // The node type changed after the opening read it: the press reads it anew.
        gARtype = arCluster;
        ::HotButton *button = m_console->HotButton[index];
        // The hot buttons start disabled, as the controls test checks, so this one is enabled
        // before the press.
        button->setEnabled(true);

        button->click();

        QVERIFY(!m_console->ChasingArrows1->isHidden());
        expectNodeReceives(node, line);
    }

    // With both locators placeable the line reads "DX", frequency, callsign, DX locator, ">", home
    // locator, the distance with "Km", then the comment; otherwise only frequency, callsign and
    // comment follow "DX". The blank before the comment stays when the comment is empty, and the
    // DX locator goes out in the field's case, so FN31PR is sent as FN31pr. A locator of three
    // characters or one off the grid drops both locators and the distance.
    void spotSendsTheLocatorsWhenBothArePlaceable_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("dxLocator");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QByteArray>("line");

        QTest::newRow("long form") << "IO91wm" << "FN31PR" << "CQ"
                                   << QByteArray("DX 14025.0 K1ABC FN31pr>IO91wm 5411Km CQ\r\n");
        QTest::newRow("long form, no comment") << "IO91wm" << "FN31PR" << ""
                                               << QByteArray("DX 14025.0 K1ABC FN31pr>IO91wm 5411Km \r\n");
        QTest::newRow("equal locators") << "IO85" << "IO85" << "hi" << QByteArray("DX 14025.0 K1ABC IO85>IO85 0Km hi\r\n");
        QTest::newRow("short DX locator") << "IO91wm" << "FN3" << "CQ" << QByteArray("DX 14025.0 K1ABC CQ\r\n");
        QTest::newRow("short home locator") << "IO9" << "FN31PR" << "CQ" << QByteArray("DX 14025.0 K1ABC CQ\r\n");
        QTest::newRow("DX locator off the grid") << "IO91wm" << "ZZ99" << "test" << QByteArray("DX 14025.0 K1ABC test\r\n");
        QTest::newRow("home locator off the grid") << "SS00" << "FN31PR" << "CQ" << QByteArray("DX 14025.0 K1ABC CQ\r\n");
        QTest::newRow("short form, no comment") << "" << "" << "" << QByteArray("DX 14025.0 K1ABC \r\n");
    }

    void spotSendsTheLocatorsWhenBothArePlaceable()
    {
        QFETCH(QString, home);
        QFETCH(QString, dxLocator);
        QFETCH(QString, comment);
        QFETCH(QByteArray, line);
        QTcpSocket *node = connectToNode();
        QVERIFY(node);
        // The home locator comes from the global, not from a field, and is set before the window
        // shows.
        gLocator = home;
        showActive();

        // Each typeInto focuses its field first, so the focus handlers that enable Spot and fill
        // the labels run as they do for a user.
        typeInto(m_console->DXCallsign, QStringLiteral("K1ABC"));
        typeInto(m_console->Frequency, QStringLiteral("14025.0"));
        typeInto(m_console->DXLocator, dxLocator);
        typeInto(m_console->Comment, comment);
        QTest::mouseClick(m_console->SpotBtn, Qt::LeftButton);

        QVERIFY(!m_console->ChasingArrows1->isHidden());
        expectNodeReceives(node, line);
        // Ready for the next spot on the same frequency.
        QCOMPARE(m_console->Frequency->text(), QStringLiteral("14025.0"));
        QVERIFY(m_console->DXCallsign->text().isEmpty());
        QVERIFY(m_console->DXLocator->text().isEmpty());
        QVERIFY(m_console->Comment->text().isEmpty());
        QVERIFY(m_console->distancetext->text().isEmpty());
        QVERIFY(m_console->BearingText->text().isEmpty());
        QVERIFY(m_console->DXCallsign->hasFocus());
        // Spot goes disabled because the callsign is now empty, yet it keeps the default role.
        QVERIFY(!m_console->SpotBtn->isEnabled());
        QVERIFY(platform::hasDefaultRole(m_console->SpotBtn));
    }

    // An earlier build or a hand edit left line breaks in the stored command
    // and locator: each is read as the blank the editor shows, and the command
    // goes out in one line. The locator reads "IO BYE", off the grid, so the
    // spot goes out without locators.
    void storedLineBreaksGoOutAsBlanks()
    {
        // These go straight to the store after init has already opened the console, which is why
        // the settings are loaded again below.
        Prefs::SetStringValue("ARCommand", "SH/DX\r\nBYE,", false);
        Prefs::SetStringValue("Locator", "IO\r\nBYE", false);
        // As the console's opening reads them.
        ConsoleSettings::load();
        HotButtonTable::load();
        QTcpSocket *node = connectToNode();
        QVERIFY(node);
        // The same flag value the hot-button rows use for their first node type.
        gARtype = true;
        m_console->HotButton[0]->setEnabled(true);

        m_console->HotButton[0]->click();
        // The expected line shows button 0 sending the stored text without the comma and with the
        // line break as one blank.
        expectNodeReceives(node, "SH/DX BYE\r\n");

        // The spot half needs the window active so the fields' focus handlers run.
        showActive();
        typeInto(m_console->DXCallsign, QStringLiteral("K1ABC"));
        typeInto(m_console->Frequency, QStringLiteral("14025.0"));
        typeInto(m_console->DXLocator, QStringLiteral("FN31pr"));
        QTest::mouseClick(m_console->SpotBtn, Qt::LeftButton);
        // Loading put the stored locator into gLocator with the line break as one blank.
        QCOMPARE(gLocator, QStringLiteral("IO BYE"));
        expectNodeReceives(node, "DX 14025.0 K1ABC \r\n");
    }

    // Each row types a callsign and then a frequency. Spot is enabled only when each field holds
    // at least two characters and the frequency reads as a nonzero number; a trailing blank does
    // not spoil the number, while "00" and letters do.
    void theSpotRuleEnablesSpotAsTheFrequencyIsTyped_data()
    {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("2 characters each") << "K1" << "14" << true;
        QTest::newRow("frequency with a trailing blank") << "K1ABC" << "14025.0 " << true;
        QTest::newRow("1-character callsign") << "K" << "14025" << false;
        QTest::newRow("1-character frequency") << "K1ABC" << "7" << false;
        QTest::newRow("frequency of zeros") << "K1ABC" << "00" << false;
        QTest::newRow("frequency of letters") << "K1ABC" << "abc" << false;
    }

    void theSpotRuleEnablesSpotAsTheFrequencyIsTyped()
    {
        QFETCH(QString, callsign);
        QFETCH(QString, frequency);
        QFETCH(bool, enabled);
        // Focus handlers decide the default role, so the window must be active.
        showActive();
        // The command line held the focus: "Send" is the default button.
        m_console->InputField->setFocus();

        typeInto(m_console->DXCallsign, callsign);
        // Focusing the callsign field has already disabled Send.
        QVERIFY(!m_console->SendBtn->isEnabled());
        // The rule runs while the frequency is typed, so its last key decides Spot.
        typeInto(m_console->Frequency, frequency);

        QCOMPARE(m_console->SpotBtn->isEnabled(), enabled);
        // Spot holds the default role even in the rows where it stays disabled, and Send loses it.
        QCOMPARE(platform::hasDefaultRole(m_console->SpotBtn), true);
        QCOMPARE(platform::hasDefaultRole(m_console->SendBtn), false);
    }

    // Typed in the other order, the rule has not run since the callsign went in, so Spot stays
    // disabled until the frequency field takes the focus again; a pass through the command line
    // enables Send in between.
    void aFrequencyTypedFirstWaitsForItsFieldsNextFocus()
    {
        showActive();
        typeInto(m_console->Frequency, QStringLiteral("14025"));
        typeInto(m_console->DXCallsign, QStringLiteral("K1ABC"));
        QVERIFY(!m_console->SpotBtn->isEnabled());

        m_console->InputField->setFocus();
        QVERIFY(m_console->SendBtn->isEnabled());
        m_console->Frequency->setFocus();

        QVERIFY(m_console->SpotBtn->isEnabled());
        QVERIFY(platform::hasDefaultRole(m_console->SpotBtn));
        QVERIFY(!m_console->SendBtn->isEnabled());
        QVERIFY(!platform::hasDefaultRole(m_console->SendBtn));
    }

    // limit is the comment's length limit after the comment takes the focus. Rows whose figures
    // show get a limit below 28, rows that clear the figures get 28 back, and a home locator of
    // three characters leaves both the figures and the limit of 11 from the priming step
    // unchanged.
    void theCommentsFocusShowsDistanceAndBearing_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("dxLocator");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("bearing");
        QTest::addColumn<int>("limit");

        // Each row follows JO01 seen from IO91wm, which showed 77km 91° with a limit of 11.
        QTest::newRow("squares") << "IO85" << "JO01" << "517km" << "147" + kDegree << 12;
        QTest::newRow("subsquares") << "IO91wm" << "FN31pr" << "5411km" << "288" + kDegree << 7;
        QTest::newRow("home") << "IO85" << "IO85" << "0km" << "Home" << 14;
        QTest::newRow("DX locator off the grid: no figures") << "IO91wm" << "JS01" << "" << "" << 28;
        QTest::newRow("DX locator of 5 characters: no figures") << "IO91wm" << "IO91w" << "" << "" << 28;
        QTest::newRow("DX subsquare off the grid: no figures") << "IO91wm" << "IO91wz" << "" << "" << 28;
        QTest::newRow("DX locator of 3 characters: figures kept") << "IO91wm" << "IO9" << "77km" << "91" + kDegree << 28;
        QTest::newRow("home locator of 5 characters: no figures") << "IO91w" << "JO01" << "" << "" << 28;
        QTest::newRow("home locator off the grid: no figures") << "SS00" << "JO01" << "" << "" << 28;
        QTest::newRow("home locator off the grid, DX locator of 3 characters: figures kept")
            << "SS00" << "IO9" << "77km" << "91" + kDegree << 28;
        QTest::newRow("home locator of 3 characters: nothing changes")
            << "IO9" << "FN31pr" << "77km" << "91" + kDegree << 11;
    }

    // The first lines prime the labels with known figures, so rows that keep the old figures can
    // be told apart from rows that compute new ones.
    void theCommentsFocusShowsDistanceAndBearing()
    {
        QFETCH(QString, home);
        QFETCH(QString, dxLocator);
        QFETCH(QString, distance);
        QFETCH(QString, bearing);
        QFETCH(int, limit);
        showActive();
        gLocator = QStringLiteral("IO91wm");
        typeInto(m_console->DXLocator, QStringLiteral("JO01"));
        // Tab moves the focus from the locator field into the comment, whose focus handler fills
        // the labels.
        QTest::keyClick(m_console->DXLocator, Qt::Key_Tab);
        QCOMPARE(m_console->distancetext->text(), QStringLiteral("77km"));
        QCOMPARE(m_console->BearingText->text(), "91" + kDegree);
        QCOMPARE(m_console->Comment->lengthLimit(), 11);

        gLocator = home;
        // retypeInto replaces the priming locator as a user would after selecting it.
        retypeInto(m_console->DXLocator, dxLocator);
        // The field took the row's locator unchanged, so any missing figures come from the locator
        // itself and not from the field's filter.
        QCOMPARE(m_console->DXLocator->text(), dxLocator);
        // The locator field has no handler: the labels wait for the comment's focus.
        QCOMPARE(m_console->distancetext->text(), QStringLiteral("77km"));
        QTest::keyClick(m_console->DXLocator, Qt::Key_Tab);

        QVERIFY(m_console->Comment->hasFocus());
        QCOMPARE(m_console->distancetext->text(), distance);
        QCOMPARE(m_console->BearingText->text(), bearing);
        // A screen reader says what the labels show.
        QCOMPARE(QAccessible::queryAccessibleInterface(m_console->distancetext)->text(QAccessible::Name), distance);
        QCOMPARE(QAccessible::queryAccessibleInterface(m_console->BearingText)->text(QAccessible::Name), bearing);
        QCOMPARE(m_console->Comment->lengthLimit(), limit);
    }

    // The comment's limit is set from the locators each time the comment takes the focus, and a
    // lower limit keeps the text already typed.
    void theCommentLimitFollowsTheLocatorsAndCutsNothingTyped()
    {
        gLocator = QStringLiteral("IO91wm");
        showActive();
        const QString typed = QStringLiteral("worked with 100W and a dipole");
        // The typed text has 29 characters, so the starting limit of 28 drops the last one.
        typeInto(m_console->Comment, typed);
        QCOMPARE(m_console->Comment->text(), typed.left(28));

        typeInto(m_console->DXLocator, QStringLiteral("FN31pr"));
        // The focus recalculates the limit; with figures for FN31pr it falls to 7, the 28
        // characters stay and a further key is refused.
        m_console->Comment->setFocus();
        QCOMPARE(m_console->Comment->lengthLimit(), 7);
        QCOMPARE(m_console->Comment->text(), typed.left(28));
        QTest::keyClick(m_console->Comment, Qt::Key_X);
        QCOMPARE(m_console->Comment->text(), typed.left(28));

        // A home locator of fewer than 4 characters: the focus changes nothing.
        gLocator = QStringLiteral("IO9");
        // The focus leaves and comes back so the comment's focus handler runs again.
        m_console->DXLocator->setFocus();
        m_console->Comment->setFocus();
        QCOMPARE(m_console->Comment->lengthLimit(), 7);

        // A DX locator cut short leaves the labels as they were and frees the comment.
        gLocator = QStringLiteral("IO91wm");
        m_console->DXLocator->setFocus();
        // Three backspaces cut FN31pr to FN3.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_console->DXLocator, Qt::Key_Backspace);
        m_console->Comment->setFocus();
        QCOMPARE(m_console->Comment->lengthLimit(), 28);
        QCOMPARE(m_console->distancetext->text(), QStringLiteral("5411km"));
        QCOMPARE(m_console->BearingText->text(), "288" + kDegree);
    }

    // Each row sets the DX locator and the sound flag; query is the expected URL query and sounds
    // the expected sounds. In these rows only a four-character square opens a page, while the
    // click plays on every press with sound effects on, page or not.
    void theGlobeOpensTheMapAndClicks_data()
    {
        QTest::addColumn<QString>("dxLocator");
        QTest::addColumn<bool>("soundEffects");
        QTest::addColumn<QString>("query"); // empty: no page opens
        QTest::addColumn<QStringList>("sounds");

        const QStringList click = {QStringLiteral("Clickdn.aif")};
        QTest::newRow("square") << "IO85" << true << "latlongtype=decimal&latitude=55.5&longitude=-3" << click;
        QTest::newRow("east of Greenwich, quiet")
            << "JO01" << false << "latlongtype=decimal&latitude=51.5&longitude=1" << QStringList();
        QTest::newRow("3 characters: no page, still a click") << "IO8" << true << "" << click;
        QTest::newRow("5 characters: no page, still a click") << "JO62a" << true << "" << click;
        QTest::newRow("off the grid: no page, still a click") << "JO62yz" << true << "" << click;
        QTest::newRow("empty, quiet") << "" << false << "" << QStringList();
    }

    void theGlobeOpensTheMapAndClicks()
    {
        QFETCH(QString, dxLocator);
        QFETCH(bool, soundEffects);
        QFETCH(QString, query);
        QFETCH(QStringList, sounds);
        // Set before the press, which reads it.
        gSoundEffects = soundEffects;
        typeInto(m_console->DXLocator, dxLocator);

        m_console->BevelButton1->click();

        // The run's desktop records each URL the console asks to open and each sound it plays, so
        // both can be checked here.
        QCOMPARE(m_run->desktop.urls.size(), query.isEmpty() ? 0 : 1);
        if (!query.isEmpty()) {
            const QUrl url = m_run->desktop.urls.first();
            QCOMPARE(url.scheme(), QStringLiteral("http"));
            QCOMPARE(url.path(), QStringLiteral("/maps/map.adp"));
            QCOMPARE(url.query(), query);
        }
        QCOMPARE(m_run->desktop.soundsPlayed, sounds);
    }

    void theMapFollowsTheLocatorField()
    {
        // showmap gets a placeable square while the locator field is empty, and no page opens: the
        // page follows the field, not the argument.
        m_console->showmap(QStringLiteral("IO85"));
        QVERIFY(m_run->desktop.urls.isEmpty());
    }

    // Each row picks the switch, Voice or Beep, and whether the toolbar item or the check box
    // makes the first and the second press, so every order of the twins is covered for both.
    void theSwitchesAndTheirToolbarTwinsPressedTwice_data()
    {
        QTest::addColumn<bool>("voice");
        QTest::addColumn<bool>("firstByItem");
        QTest::addColumn<bool>("secondByItem");

        QTest::newRow("Voice: box, box") << true << false << false;
        QTest::newRow("Voice: item, item") << true << true << true;
        QTest::newRow("Voice: box, item") << true << false << true;
        QTest::newRow("Voice: item, box") << true << true << false;
        QTest::newRow("Beep: box, box") << false << false << false;
        QTest::newRow("Beep: item, item") << false << true << true;
        QTest::newRow("Beep: box, item") << false << false << true;
        QTest::newRow("Beep: item, box") << false << true << false;
    }

    void theSwitchesAndTheirToolbarTwinsPressedTwice()
    {
        QFETCH(bool, voice);
        QFETCH(bool, firstByItem);
        QFETCH(bool, secondByItem);
        platform::CheckBox *box = voice ? m_console->VoiceBtn : m_console->BellBtn;
        QAction *item = voice ? m_console->VoiceToolbarItem : m_console->BeepToolbarItem;
        // Triggers the toolbar item or clicks the check box of the chosen switch.
        const auto press = [&](bool byItem) { byItem ? item->trigger() : box->click(); };
        // Saved so the end can check that neither press changed the Phonetics value.
        const bool phonetic = m_console->PhoneticBtn->value();

        press(firstByItem);
        QVERIFY(box->value());
        // Either twin updates both: the box's value and the item's picture.
        QVERIFY(showsPicture(item, SpeakerON()));
        // Phonetics is enabled only by turning Voice on.
        QCOMPARE(m_console->PhoneticBtn->isEnabled(), voice);

        // The second press turns off what the first turned on, whichever twin
        // made either press.
        press(secondByItem);
        QVERIFY(!box->value());
        QVERIFY(showsPicture(item, SpeakerOFF()));
        QVERIFY(!m_console->PhoneticBtn->isEnabled());
        QCOMPARE(m_console->PhoneticBtn->value(), phonetic);
    }

    // A screen reader turns a box through its Toggle action, which is no click.
    void anAssistiveToolsToggleOnVoiceDoesWhatAClickDoes()
    {
        // Phonetics starts disabled, since Voice starts off.
        QVERIFY(!m_console->PhoneticBtn->isEnabled());

        // The toggle action turns the box as a screen reader does, without a click.
        QAccessible::queryAccessibleInterface(m_console->VoiceBtn)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::toggleAction());

        QVERIFY(m_console->VoiceBtn->value());
        QVERIFY(showsPicture(m_console->VoiceToolbarItem, SpeakerON()));
        QVERIFY(m_console->PhoneticBtn->isEnabled());
    }

private:
    // A failed QVERIFY here returns only from this helper; the test is still marked failed while
    // the caller carries on.
    void showActive()
    {
        m_console->show();
        m_console->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_console));
    }

    // Focus first, so the field's focus handlers run; the text is added after what the field
    // already holds.
    void typeInto(platform::TextField *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    // Over what the field holds, as a user selects it all and types.
    void retypeInto(platform::TextField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Connects the console's socket to a node on the loopback and returns the
    // node's end, with whatever the console said on logging in already read.
    QTcpSocket *connectToNode()
    {
        // A new server on each call; the one from an earlier call, if any, is destroyed.
        m_node = std::make_unique<QTcpServer>();
        if (!listenOnLoopback(*m_node))
            return nullptr;
        platform::TcpSocket *socket = m_console->TelnetSocket1;
        // The spy exists before connect() so a fast connected signal is not missed.
        QSignalSpy connected(socket, &platform::TcpSocket::connected);
        socket->setAddress(QStringLiteral("127.0.0.1"));
        socket->setPort(m_node->serverPort());
        socket->connect();
        // wait() uses QSignalSpy's default timeout; the server may already hold the connection,
        // otherwise it waits up to 5000 ms for one.
        if (!connected.wait() || (!m_node->hasPendingConnections() && !m_node->waitForNewConnection(5000)))
            return nullptr;
        // The commands that follow the login are not under test here.
        m_console->Timer1->setMode(platform::Timer::Off);
        // The node's end of the connection; QTcpServer makes it a child of the server.
        QTcpSocket *node = m_node->nextPendingConnection();
        // The console writes this marker through its own socket; reading on the node until the
        // received bytes end with it drains everything the console sent at login, so the tests see
        // only their own lines.
        const QByteArray mark = "mark\r\n";
        socket->write(QString::fromLatin1(mark));
        QByteArray said;
        const bool marked = QTest::qWaitFor([&] {
            said += node->readAll();
            return said.endsWith(mark);
        });
        // Null when the marker did not arrive within qWaitFor's default wait.
        return marked ? node : nullptr;
    }

    void expectNodeReceives(QTcpSocket *node, const QByteArray &line)
    {
        // Waits until at least as many bytes as line have arrived, then compares everything
        // available, so extra bytes such as a second line fail the comparison.
        QTRY_VERIFY(node->bytesAvailable() >= line.size());
        QCOMPARE(node->readAll(), line);
    }

    // Owns this test's run, including the desktop that records URLs and sounds.
    std::unique_ptr<FreshRun> m_run;
    // The node's server, replaced by each connectToNode and dropped in cleanup.
    std::unique_ptr<QTcpServer> m_node;
    // Not owned here.
    Talvorek *m_console = nullptr;
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ConsoleCommandsTest)
#include "tst_console_commands.moc"
