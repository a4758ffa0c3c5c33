/*
 * Drives the real preferences dialog inside a started application. Each test gets a FreshRun with
 * its own folders, a clusters.txt written from kClusters, a serial port list the test controls,
 * and the console with its periodic timer off. Tests reach the dialog through
 * PreferencesWindow::instance() and act on its named controls. They then check the preference file
 * bytes, the shared globals through sharedSettings, the messages and beeps the run's desktop
 * records, clusters.txt, and what a local QTcpServer receives once the console connects.
 */
#include "console/ConsoleSettings.h"
#include "console/Talvorek.h"
#include "core/AboutWin.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "core/Startup.h"
#include "platform/CheckBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/SerialPorts.h"
#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Timer.h"
#include "platform/BevelButton.h"
#include "settings/PreferencesWindow.h"
#include "support/FreshRun.h"
#include "support/LoopbackNode.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <memory>

namespace {

// Four CR-ended lines of address, port, type and name; the third has the type "AR " with a
// trailing blank, and the fourth has an empty name.
const QByteArray kClusters = "dx.example.org,8000,DX,Spider node\r"
                             "ar.example.org,23,AR,AR node\r"
                             "odd.example.org,7300,AR ,Odd\r"
                             "bare.example.org,23,DX,\r";
// The pop-up rows kClusters gives: the title row, then address, a blank and name, with the blank
// kept when the name is empty.
const QStringList kClusterRows{"Cluster List", "dx.example.org Spider node", "ar.example.org AR node",
                               "odd.example.org Odd", "bare.example.org "};
const QString kCannotAlter = QStringLiteral("Warning - Could not alter clusters.txt");
const QString kRequired = QStringLiteral("Callsign, Address and Port required");

// A serial port list whose names are whatever the test puts in ports before the dialog opens; init
// installs it and cleanup removes it.
class ListedPorts final : public platform::SerialPortList
{
public:
    QStringList names() const override { return ports; }
    QStringList ports;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The pop-up's row texts in order, title row included.
QStringList rows(const platform::PopupMenu *menu)
{
    QStringList texts;
    for (int i = 0; i < menu->count(); ++i)
        texts << menu->itemText(i);
    return texts;
}

// The shared settings the dialog edits, as one comparable text.
QString sharedSettings()
{
    // gConnectPeriod is held in milliseconds, so a 60 s time-out shows here as 60000.
    return QStringList{gCallsign, gLocator, gAddress, QString::number(gPort), gInfo,
                       QString::number(gConnectPeriod), QString::number(gARtype), QString::number(gWarn),
                       QString::number(gSoundEffects)}
        .join('|');
}

}

// The preferences dialog over the running application's console, store and
// cluster list file.
class PreferencesWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // The console's set-up and log-off seconds go off only when a test fires
    // them: on a busy machine the set-up could otherwise come before the
    // log-off a test waits for.
    void initTestCase() { platform::Timer::holdCountdownsForTests(); }

    void init()
    {
        // A new FreshRun per test; the tests read its folders and the messages and beeps its
        // desktop records.
        m_run = std::make_unique<FreshRun>();
        platform::setSerialPorts(&m_ports);
        // Written before the application starts, so the list it loads is kClusters.
        QVERIFY(writeFile(clustersPath(), kClusters));
        startApplication();
        AboutWin::instance()->Timer2->setMode(platform::Timer::Off); // the console is ours to open
        m_console = Talvorek::instance();
    }

    void cleanup()
    {
        m_run.reset();
        platform::setSerialPorts(nullptr);
    }

    void opensFilledFromTheSettings_data()
    {
        QTest::addColumn<bool>("arCluster");
        QTest::addColumn<bool>("switches"); // warn, sound effects, autoupdate and serial alike

        QTest::newRow("AR-Cluster, switches on") << true << true;
        QTest::newRow("DX-Spider, switches off") << false << false;
    }

    void opensFilledFromTheSettings()
    {
        QFETCH(bool, arCluster);
        QFETCH(bool, switches);
        // The callsign field shows this stored preference, not gCallsign, which is set below to a
        // text that must not appear.
        Prefs::SetStringValue("Callsign", "G4ABC", false);
        Prefs::SetBooleanValue("autoupdate", switches, false);
        Prefs::SetBooleanValue("Serial", switches, false);
        gCallsign = QStringLiteral("NOT-SHOWN");
        gLocator = QStringLiteral("IO91vl");
        gAddress = QStringLiteral("node.example.net");
        gPort = 8000;
        gInfo = QStringLiteral("Somewhere");
        gARtype = arCluster;
        gWarn = switches;
        gSoundEffects = switches;
        // 5000 ms shows in the time-out field as "5".
        gConnectPeriod = 5000;

        PreferencesWindow *dialog = PreferencesWindow::instance();

        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Brevorn Preferences"));
        QCOMPARE(dialog->TabPanel1->value(), 0);
        QCOMPARE(dialog->Callsign->text(), QStringLiteral("G4ABC"));
        QCOMPARE(dialog->Locator->text(), gLocator);
        QCOMPARE(dialog->Address->text(), gAddress);
        QCOMPARE(dialog->Port->text(), QStringLiteral("8000"));
        QCOMPARE(dialog->info->text(), gInfo);
        QCOMPARE(dialog->timeoutfield->text(), QStringLiteral("5"));
        QCOMPARE(dialog->ARBtn->value(), arCluster);
        QCOMPARE(dialog->DXbtn->value(), !arCluster);
        QCOMPARE(gARtype, arCluster);
        for (const platform::CheckBox *box : {dialog->warncheckbox, dialog->SoundEffectsCheckbox,
                                              dialog->AutoUpdateCheckBox, dialog->SerialCheckbox})
            QCOMPARE(box->value(), switches);
        QCOMPARE(rows(dialog->ClusterPopup), kClusterRows);
        // The cluster pop-up opens on the title row.
        QCOMPARE(dialog->ClusterPopup->chosenRow(), 0);
    }

    // First run: activating the console opens the dialog, and a newcomer's
    // first keys type the callsign.
    void aFirstRunOpensTheDialogWithTheFocusInYourCallsign()
    {
        m_console->show();
        m_console->activateWindow();
        // On a first run, activating the console brings up the dialog as the active window; the
        // test waits for that instead of expecting it at once.
        QVERIFY(QTest::qWaitFor([] { return qobject_cast<PreferencesWindow *>(QApplication::activeWindow()); }));
        PreferencesWindow *dialog = PreferencesWindow::instance();

        // Focus starts in the callsign field, so typing fills it with no click first.
        QCOMPARE(QApplication::focusWidget(), dialog->Callsign);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("G4ABC"));
        QCOMPARE(dialog->Callsign->text(), QStringLiteral("G4ABC"));
    }

    // A screen reader names each field as its label does.
    void eachFieldIsNamedAfterItsLabel()
    {
        PreferencesWindow *dialog = PreferencesWindow::instance();
        // Required fields carry their label's asterisk in their accessible names.
        const QList<std::pair<QWidget *, QString>> names{
            {dialog->Address, "Address *"},         {dialog->Port, "Port Number *"},
            {dialog->info, "Info"},                 {dialog->Callsign, "Your Callsign *"},
            {dialog->Locator, "Your Grid Locator"}, {dialog->timeoutfield, "Cluster Connect Timeout"},
        };
        for (const auto &[field, name] : names)
            QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), name);
    }

    void aSecondUseKeepsTheOpenDialogAndItsEdits()
    {
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("EDITED");

        // instance() returns the dialog already open instead of building another, so unsaved edits
        // survive.
        QCOMPARE(PreferencesWindow::instance(), dialog);
        QCOMPARE(dialog->Callsign->text(), QStringLiteral("EDITED"));
    }

    void serialPopUpListsTheSeamsPorts_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("chosen");

        // The pop-up lists the ports in the order the list gives them, and its chosen row follows
        // serialPortRow's rules.
        QTest::newRow("stored port") << QStringList{"ttyA", "ttyB", "ttyC"} << "ttyB" << 1;
        // The user's choice shows as no row rather than as another port.
        QTest::newRow("stored port gone") << QStringList{"ttyA", "ttyB", "ttyC"} << "ttyZ" << -1;
        QTest::newRow("nothing stored yet") << QStringList{"ttyA", "ttyB", "ttyC"} << "" << 0;
        QTest::newRow("no port") << QStringList() << "ttyB" << -1;
    }

    void serialPopUpListsTheSeamsPorts()
    {
        QFETCH(QStringList, ports);
        QFETCH(QString, stored);
        QFETCH(int, chosen);
        m_ports.ports = ports;
        Prefs::SetStringValue("SerialName", stored, false);

        PreferencesWindow *dialog = PreferencesWindow::instance();

        QCOMPARE(rows(dialog->SerialPopupMenu), ports);
        QCOMPARE(dialog->SerialPopupMenu->chosenRow(), chosen);
    }

    void saveStoresAndSetsTheSettings_data()
    {
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("arCluster");
        QTest::addColumn<bool>("switches");

        QTest::newRow("AR, 60 s, on") << "60" << 60 << true << true;
        QTest::newRow("DX, 4 s becomes 5, off") << "4" << 5 << false << false;
        QTest::newRow("no time-out becomes 5") << "" << 5 << true << false;
    }

    void saveStoresAndSetsTheSettings()
    {
        QFETCH(QString, timeout);
        QFETCH(int, seconds);
        QFETCH(bool, arCluster);
        QFETCH(bool, switches);
        m_ports.ports = QStringList{"ttyA", "ttyB"};
        PreferencesWindow *dialog = PreferencesWindow::instance();
        // Save trims the blanks around callsign and address but keeps those around info, as the
        // stored values below show.
        dialog->Callsign->setText("  G4ABC ");
        dialog->Locator->setText("IO9");
        dialog->Address->setText(" node.example.net ");
        dialog->Port->setText("7300");
        dialog->info->setText(" Somewhere ");
        dialog->timeoutfield->setText(timeout);
        (arCluster ? dialog->ARBtn : dialog->DXbtn)->click();
        for (platform::CheckBox *box : {dialog->warncheckbox, dialog->SoundEffectsCheckbox,
                                        dialog->AutoUpdateCheckBox})
            box->setValue(switches);
        dialog->SerialCheckbox->setValue(false); // the bridge stays out of it; the name is stored all the same
        // Row 1 of this port list is ttyB.
        dialog->SerialPopupMenu->chooseRow(1);

        dialog->SavePushButton->click();

        QVERIFY(!dialog->isOpen());
        QCOMPARE(Prefs::GetStringValue("Callsign", "-", false), QStringLiteral("G4ABC"));
        QCOMPARE(Prefs::GetStringValue("Locator", "-", false), QStringLiteral("IO9"));
        QCOMPARE(Prefs::GetStringValue("Address", "-", false), QStringLiteral("node.example.net"));
        QCOMPARE(Prefs::GetIntegerValue("Port", -1, false), 7300);
        QCOMPARE(Prefs::GetBooleanValue("AR", !arCluster, false), arCluster);
        QCOMPARE(Prefs::GetStringValue("Info", "-", false), QStringLiteral(" Somewhere "));
        QCOMPARE(Prefs::GetBooleanValue("SoundEffects", !switches, false), switches);
        QCOMPARE(Prefs::GetIntegerValue("Timeout", -1, false), seconds);
        QCOMPARE(Prefs::GetStringValue("SerialName", "-", false), QStringLiteral("ttyB"));
        QCOMPARE(Prefs::GetBooleanValue("Serial", true, false), false);
        QCOMPARE(Prefs::GetBooleanValue("autoupdate", !switches, false), switches);
        // The corrected time-out in seconds times 1000 gives gConnectPeriod: for the "4" row, 5
        // becomes 5000.
        QCOMPARE(sharedSettings(), QStringList({"G4ABC", "IO9", "node.example.net", "7300", " Somewhere ",
                                                QString::number(seconds * 1000), QString::number(arCluster),
                                                QString::number(switches), QString::number(switches)})
                                       .join('|'));
        const bool warnStored = Prefs::GetBooleanValue("Warn", !switches, false);
        QCOMPARE(warnStored, true); // as the console's opening stored it: the console's close stores it

        // Reopened in the same run, the dialog shows what was saved.
        PreferencesWindow *again = PreferencesWindow::instance();
        // After Save the old dialog is closed, so instance() builds a new one that reads the saved
        // values, serial row included.
        QVERIFY(again != dialog);
        QCOMPARE(again->Callsign->text(), QStringLiteral("G4ABC"));
        QCOMPARE(again->timeoutfield->text(), QString::number(seconds));
        QCOMPARE(again->SerialPopupMenu->chosenRow(), 1);
    }

    void saveRefusesAnEmptyRequiredField_data()
    {
        QTest::addColumn<QString>("emptied");

        QTest::newRow("callsign") << "Callsign";
        QTest::newRow("address") << "Address";
        QTest::newRow("port") << "Port";
    }

    void saveRefusesAnEmptyRequiredField()
    {
        QFETCH(QString, emptied);
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText(" G4ABC ");
        dialog->Address->setText(" node.example.net ");
        dialog->timeoutfield->setText("99");
        // Finds the field by its object name, which the data gives as Callsign, Address or Port.
        dialog->findChild<platform::TextField *>(emptied)->clear();
        const QByteArray stored = preferenceFile();
        const QString shared = sharedSettings();

        dialog->SavePushButton->click();

        // A refused Save beeps once, shows one message, and changes neither the preference file
        // nor the shared settings.
        QCOMPARE(m_run->desktop.beeps, 1);
        QCOMPARE(m_run->desktop.messages, QStringList{kRequired});
        QVERIFY(dialog->isOpen() && dialog->isVisible());
        QCOMPARE(preferenceFile(), stored);
        QCOMPARE(sharedSettings(), shared);
        // A refused Save corrects nothing: the time-out keeps 99 and the callsign keeps its
        // blanks.
        QCOMPARE(dialog->timeoutfield->text(), QStringLiteral("99"));
        if (emptied != "Callsign")
            QCOMPARE(dialog->Callsign->text(), QStringLiteral(" G4ABC "));
    }

    void saveRefusesWhatTheStoreWouldNotGiveBack_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString tooLong = QStringLiteral(
            "A field is too long to be stored (at most 32767 bytes). Please shorten it and save again.");

        QTest::newRow("port above 32767") << "Port" << "41112" << "The port number cannot be above 32767";
        // As an earlier build stored 41112, and the dialog opens on it.
        QTest::newRow("port below 0") << "Port" << "-24424" << "The port number cannot be below 0";
        // 16384 é at two UTF-8 bytes each make 32768 bytes, one over the limit.
        QTest::newRow("info over 32767 UTF-8 bytes") << "info" << QString(16384, u'\u00E9') << tooLong;
        // 10923 euro signs at three UTF-8 bytes each make 32769 bytes, over the limit.
        QTest::newRow("address over 32767 UTF-8 bytes") << "Address" << QString(10923, u'\u20AC') << tooLong;
    }

    void saveRefusesWhatTheStoreWouldNotGiveBack()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("G4ABC");
        dialog->findChild<platform::TextField *>(field)->setText(text);
        const QByteArray stored = preferenceFile();
        const QString shared = sharedSettings();

        dialog->SavePushButton->click();

        QCOMPARE(m_run->desktop.messages, QStringList{message});
        QVERIFY(dialog->isOpen() && dialog->isVisible());
        QCOMPARE(preferenceFile(), stored);
        QCOMPARE(sharedSettings(), shared);
        // The refused text stays in its field for the user to correct.
        QCOMPARE(dialog->findChild<platform::TextField *>(field)->text(), text);
    }

    // A port missing today may be back tomorrow: the user's choice stays.
    void saveKeepsTheStoredSerialPortUntilAnotherIsPicked_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::newRow("other ports") << QStringList{"ttyA", "ttyB"};
        QTest::newRow("no port") << QStringList();
    }

    void saveKeepsTheStoredSerialPortUntilAnotherIsPicked()
    {
        QFETCH(QStringList, ports);
        m_ports.ports = ports;
        // ttyUSB7 is in neither port list, so the serial pop-up opens with no row chosen.
        Prefs::SetStringValue("SerialName", "ttyUSB7", false);
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("G4ABC");

        dialog->SavePushButton->click();

        // With no row chosen, Save leaves SerialName as it was.
        QCOMPARE(Prefs::GetStringValue("SerialName", "-", false), QStringLiteral("ttyUSB7"));
        // With no ports there is no row to pick, so only the two-port row goes on.
        if (ports.isEmpty())
            return;
        dialog = PreferencesWindow::instance();
        dialog->SerialPopupMenu->chooseRow(1);
        dialog->SavePushButton->click();
        // Picking row 1 replaces the kept name with ttyB.
        QCOMPARE(Prefs::GetStringValue("SerialName", "-", false), QStringLiteral("ttyB"));
    }

    void saveStaysOpenOnMiscWhenTheSerialPortIsMissing()
    {
        m_ports.ports = QStringList{"ttyA"};
        Prefs::SetStringValue("SerialName", "ttyUSB7", false);
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("G4ABC");
        // The switch is on and the stored port is not in the list, which makes Save complain.
        dialog->SerialCheckbox->setValue(true);

        dialog->SavePushButton->click();

        QCOMPARE(m_run->desktop.messages, QStringList("Your Previous Serial Port ttyUSB7 is no longer available"));
        QVERIFY(dialog->isOpen() && dialog->isVisible());
        // Save stays on the Misc page, tab 1, yet the Serial preference and gCallsign are already
        // stored, as the next two lines check.
        QCOMPARE(dialog->TabPanel1->value(), 1);
        QCOMPARE(Prefs::GetBooleanValue("Serial", false, false), true);
        QCOMPARE(gCallsign, QStringLiteral("G4ABC"));
    }

    void fieldsShowTheStartOfTheirTexts()
    {
        gAddress = QStringLiteral("a-very-long-host-name.of-a-cluster-node.example.org");
        gInfo = QStringLiteral("A node with a description longer than its field is wide");

        PreferencesWindow *dialog = PreferencesWindow::instance();

        // Every text field has its cursor at 0, so long texts like these show from their start.
        for (const platform::TextField *field : dialog->findChildren<platform::TextField *>())
            QCOMPARE(field->cursorPosition(), 0);
    }

    // Disk full or no permission: the user hears of it once per Save, and the
    // settings hold for the rest of the run.
    void aFailedWriteIsReportedOnceNamingTheFile()
    {
        const QString path = m_run->folders.preferences().filePath("Ostrabel Preferences");
        QVERIFY(QFile::remove(path));
        // A folder at the file's path makes the write fail.
        QVERIFY(QDir().mkpath(path)); // a folder where the file must go
        // The message names the file in the platform's native path form.
        const QString message = "Warning - Could not save the preferences in " + QDir::toNativeSeparators(path);
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("G4ABC");

        dialog->SavePushButton->click();

        QCOMPARE(m_run->desktop.messages, QStringList{message});
        // Although writing failed, the values hold for the run: gCallsign and the in-memory
        // Callsign preference both read G4ABC.
        QCOMPARE(gCallsign, QStringLiteral("G4ABC"));
        QCOMPARE(Prefs::GetStringValue("Callsign", "-", false), QStringLiteral("G4ABC"));

        // Handles the events the first Save posted before the dialog is asked for again.
        QCoreApplication::sendPostedEvents();
        PreferencesWindow::instance()->SavePushButton->click();
        // Each failing Save reports once more, so two Saves give two messages.
        QCOMPARE(m_run->desktop.messages, QStringList({message, message}));
    }

    // A pasted callsign logs in as the field shows it.
    void aPastedCallsignLogsInAsShown_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        const QString grin = QStringLiteral("\U0001F600");

        QTest::newRow("with its line end: one line, not two") << "G4A\r\nBYE" << "G4A BYE";
        // Twelve code units are room for five emoji after "A", not five and a half.
        QTest::newRow("cut to the room left: whole characters") << "A" + grin.repeated(6) << "A" + grin.repeated(5);
    }

    void aPastedCallsignLogsInAsShown()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->clear();
        QGuiApplication::clipboard()->setText(pasted);
        dialog->Callsign->paste();
        // The field's own paste handling produces the shown text before Save runs.
        QCOMPARE(dialog->Callsign->text(), shown);

        dialog->SavePushButton->click();
        // Save took the node from the dialog; the test's own replaces it.
        QTcpServer node;
        QVERIFY(listenAsTheNode(node));
        // After Save, connecting sends the saved callsign as the first line, so the node gets
        // exactly what the field showed.
        m_console->ConnectBtn->click();

        QTRY_VERIFY(node.hasPendingConnections());
        // The UTF-8 of the shown text, then CR LF.
        QVERIFY(receives(node.nextPendingConnection(), shown.toUtf8() + "\r\n"));
        QCOMPARE(Prefs::GetStringValue("Callsign", "-", false), shown);
    }

    void cancelStoresNothingButTheNodeTypeStays()
    {
        gARtype = true;
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("G4ABC");
        const QByteArray stored = preferenceFile();

        // Each click on a type button sets gARtype at once, before any Save.
        dialog->DXbtn->click();
        QCOMPARE(gARtype, false);
        dialog->ARBtn->click();
        QCOMPARE(gARtype, true);
        dialog->DXbtn->click();
        // PushButton2 cancels: the dialog closes, the file is unchanged and the typed callsign
        // never reaches gCallsign, but gARtype keeps the last click.
        dialog->PushButton2->click();

        QVERIFY(!dialog->isOpen());
        QCOMPARE(gARtype, false);
        QCOMPARE(preferenceFile(), stored);
        QVERIFY(gCallsign.isEmpty());
    }

    void choosingANodeFillsTheFields_data()
    {
        QTest::addColumn<bool>("arBefore");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("arAfter");

        QTest::newRow("DX node") << true << 1 << "dx.example.org" << "8000" << "Spider node" << false;
        QTest::newRow("AR node") << false << 2 << "ar.example.org" << "23" << "AR node" << true;
        // Type "AR " is not exactly AR, so DX is selected.
        QTest::newRow("type neither AR nor DX") << false << 3 << "odd.example.org" << "7300" << "Odd" << false;
        QTest::newRow("no name") << true << 4 << "bare.example.org" << "23" << "" << false;
        // Choosing the title row changes nothing: the typed fields and the type stay.
        QTest::newRow("title row") << true << 0 << "typed.example" << "1234" << "Typed" << true;
    }

    void choosingANodeFillsTheFields()
    {
        QFETCH(bool, arBefore);
        QFETCH(int, row);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, info);
        QFETCH(bool, arAfter);
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->ClusterPopup->chooseRow(row == 1 ? 2 : 1); // from another row, so that any choice is a change
        (arBefore ? dialog->ARBtn : dialog->DXbtn)->click();
        dialog->Callsign->setText("G4ABC");
        dialog->Address->setText("typed.example");
        dialog->Port->setText("1234");
        dialog->info->setText("Typed");
        const QByteArray stored = preferenceFile();

        dialog->ClusterPopup->chooseRow(row);

        QCOMPARE(dialog->Address->text(), address);
        QCOMPARE(dialog->Port->text(), port);
        QCOMPARE(dialog->info->text(), info);
        QCOMPARE(dialog->ARBtn->value(), arAfter);
        QCOMPARE(dialog->DXbtn->value(), !arAfter);
        QCOMPARE(gARtype, arAfter);
        QCOMPARE(dialog->Callsign->text(), QStringLiteral("G4ABC"));
        // Choosing a node only fills fields; nothing is stored.
        QCOMPARE(preferenceFile(), stored);
    }

    // An earlier build or a hand edit left line breaks in the store: the
    // dialog shows each as a blank, as the node would be sent it, and Save
    // keeps the text so.
    void storedLineBreaksShowAsBlanks()
    {
        Prefs::SetStringValue("Callsign", "G4A\r\nBYE", false);
        Prefs::SetStringValue("Locator", "IO91\r\nBYE", false);
        // Reloads the console settings from the store, so the globals hold the texts with their
        // line breaks before the dialog opens.
        ConsoleSettings::load();
        PreferencesWindow *dialog = PreferencesWindow::instance();

        QCOMPARE(dialog->Callsign->text(), QStringLiteral("G4A BYE"));
        QCOMPARE(dialog->Locator->text(), QStringLiteral("IO91 BYE"));
        dialog->SavePushButton->click();

        QCOMPARE(m_run->desktop.messages, QStringList());
        // Save accepts the texts joined by blanks and writes no CR LF pair.
        QVERIFY(preferenceFile().contains("IO91 BYE"));
        QVERIFY(!preferenceFile().contains("\r\n"));
    }

    void addAppendsTheNodeAndReloadsTheList_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("arCluster");
        QTest::addColumn<QByteArray>("appended");
        QTest::addColumn<QStringList>("listed");

        // Address and port are trimmed before the line is written, info is not; the type comes
        // from the selected radio button.
        QTest::newRow("trimmed, AR") << kClusters << "  new.example " << " 23" << "" << true
                                     << QByteArray("new.example,23,AR,\r") << kClusterRows + QStringList("new.example ");
        // Empty fields still make a line: three commas, the type and a CR.
        QTest::newRow("all empty, DX") << kClusters << "" << "" << "" << false << QByteArray(",,DX,\r")
                                       << kClusterRows + QStringList(" ");
        // Info keeps its blanks, so the row shows two blanks after the address; on disk ö is C3
        // B6.
        QTest::newRow("info as typed") << kClusters << "n.example" << "8000" << " Gösta " << false
                                       << QByteArray("n.example,8000,DX, G\xC3\xB6sta \r")
                                       << kClusterRows + QStringList("n.example  Gösta ");
        // A line added by hand, often left without a line end, stays a node of its own.
        QTest::newRow("last line unended") << QByteArray("a.example,23,AR,A") << "n.example" << "23" << "N" << true
                                           << QByteArray("\rn.example,23,AR,N\r")
                                           << QStringList{"Cluster List", "a.example A", "n.example N"};
        // A list the reader takes as Latin-1 is added to in Latin-1.
        QTest::newRow("Latin-1 list") << QByteArray("zurich.example,8000,DX,Z\xFCrich node\r") << "n.example" << "8000"
                                      << "Zürich Ost" << false << QByteArray("n.example,8000,DX,Z\xFCrich Ost\r")
                                      << QStringList{"Cluster List", "zurich.example Zürich node", "n.example Zürich Ost"};
        // A lone C3 at the end makes the file invalid UTF-8, so the whole list is read as Latin-1.
        // The earlier Gösta shows as GÃ¶sta and the cut line as "bÃ ". The new line starts with a
        // CR that ends the unended line, and its ü is written as the Latin-1 byte FC.
        QTest::newRow("UTF-8 cut off at the end is Latin-1")
            << QByteArray("a.example,23,AR,G\xC3\xB6sta\rb\xC3") << "n.example" << "23" << "Zürich" << true
            << QByteArray("\rn.example,23,AR,Z\xFCrich\r")
            << QStringList{"Cluster List", "a.example GÃ¶sta", "bÃ ", "n.example Zürich"};
    }

    void addAppendsTheNodeAndReloadsTheList()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, info);
        QFETCH(bool, arCluster);
        QFETCH(QByteArray, appended);
        QFETCH(QStringList, listed);
        QVERIFY(writeFile(clustersPath(), before));
        // The type starts opposite to the one clicked below, so the click is a real change.
        gARtype = !arCluster;
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->ClusterPopup->chooseRow(1); // so that the rebuilt pop-up's choice shows
        (arCluster ? dialog->ARBtn : dialog->DXbtn)->click();
        dialog->Address->setText(address);
        dialog->Port->setText(port);
        dialog->info->setText(info);
        const QByteArray stored = preferenceFile();

        dialog->AddButton->click();

        QCOMPARE(readFile(clustersPath()), before + appended);
        QCOMPARE(m_run->desktop.messages, QStringList());
        QCOMPARE(rows(dialog->ClusterPopup), listed);
        // Both counts include the title row, so the pop-up and the shared list stay in step.
        QCOMPARE(rows(dialog->ClusterPopup).size(), gClusterAddress.size());
        QCOMPARE(gClusterAddress.constLast(), address.trimmed());
        // The rebuilt pop-up shows the title row, not the row chosen before.
        QCOMPARE(dialog->ClusterPopup->chosenRow(), 0);
        QCOMPARE(dialog->Address->text(), address.trimmed());
        QCOMPARE(dialog->Port->text(), port.trimmed());
        QCOMPARE(dialog->info->text(), info);
        // The fields show the trimmed texts that were written, and the type is the one clicked.
        QCOMPARE(gARtype, arCluster);
        QCOMPARE(preferenceFile(), stored);
    }

    void addRefusesWhatALatin1ListCannotHold()
    {
        const QByteArray latin1 = "zurich.example,8000,DX,Z\xFCrich node\r";
        QVERIFY(writeFile(clustersPath(), latin1));
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Address->setText("n.example");
        dialog->Port->setText("23");
        // ó exists in Latin-1 but U+2713 does not, so this info cannot go into a Latin-1 list.
        dialog->info->setText(QStringLiteral("Kraków \u2713"));

        dialog->AddButton->click();

        QCOMPARE(m_run->desktop.messages,
                 QStringList("This Cluster List is in Latin-1: Address and Info can only hold its characters"));
        // A refused add leaves the file and the field as they were.
        QCOMPARE(readFile(clustersPath()), latin1);
        QCOMPARE(dialog->info->text(), QStringLiteral("Kraków \u2713"));
    }

    void addingTwiceGivesTwoRows()
    {
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Address->setText("n.example");
        dialog->Port->setText("23");
        dialog->info->setText("N");

        dialog->AddButton->click();
        dialog->AddButton->click();

        // Duplicates are allowed: each add appends its own line and row.
        QCOMPARE(rows(dialog->ClusterPopup), kClusterRows + QStringList({"n.example N", "n.example N"}));
    }

    void addRefusesAFieldThatWouldSplitItsLine_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("info");

        QTest::newRow("comma in the address") << " a,b.example " << "N";
        QTest::newRow("comma in the info") << " n.example " << "Big, busy node";
    }

    void addRefusesAFieldThatWouldSplitItsLine()
    {
        QFETCH(QString, address);
        QFETCH(QString, info);
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Address->setText(address);
        // A leading blank shows that a refused add trims nothing.
        dialog->Port->setText(" 23");
        dialog->info->setText(info);

        dialog->AddButton->click();

        QCOMPARE(m_run->desktop.messages,
                 QStringList("Address, Port and Info cannot hold a comma or a line break in the Cluster List"));
        // The check runs before any write, so the file and the list stay as kClusters.
        QCOMPARE(readFile(clustersPath()), kClusters);
        QCOMPARE(rows(dialog->ClusterPopup), kClusterRows);
        QCOMPARE(dialog->Address->text(), address);
        QCOMPARE(dialog->Port->text(), QStringLiteral(" 23"));
        QCOMPARE(dialog->info->text(), info);
        QVERIFY(dialog->isOpen());
    }

    // The store holds 16-bit signed integers: a higher port would come back
    // negative, and the node be unreachable.
    void addRefusesAPortTheStoreCannotHold_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        // As choosing a node from the list sets it.
        QTest::newRow("above 32767") << "41112" << "The port number cannot be above 32767";
        // As an earlier build stored 41112, and the dialog opens on it.
        QTest::newRow("below 0") << "-24424" << "The port number cannot be below 0";
    }

    void addRefusesAPortTheStoreCannotHold()
    {
        QFETCH(QString, port);
        QFETCH(QString, message);
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Address->setText("n.example");
        dialog->Port->setText(port);

        dialog->AddButton->click();

        // The same 0 to 32767 rule as Save, checked before the file is touched.
        QCOMPARE(m_run->desktop.messages, QStringList{message});
        QCOMPARE(readFile(clustersPath()), kClusters);
        QCOMPARE(rows(dialog->ClusterPopup), kClusterRows);
    }

    void addWithoutTheFileSaysSo()
    {
        PreferencesWindow *dialog = PreferencesWindow::instance();
        // The file is removed after the dialog opened, so the list still shows kClusterRows.
        QVERIFY(QFile::remove(clustersPath()));
        dialog->Address->setText(" n.example ");
        dialog->Port->setText("23 ");

        dialog->AddButton->click();

        // No file is created, yet address and port are still trimmed in their fields.
        QCOMPARE(m_run->desktop.messages, QStringList{kCannotAlter});
        QVERIFY(!QFile::exists(clustersPath()));
        QCOMPARE(rows(dialog->ClusterPopup), kClusterRows);
        QCOMPARE(dialog->Address->text(), QStringLiteral("n.example"));
        QCOMPARE(dialog->Port->text(), QStringLiteral("23"));
    }

    void saveWhileConnectedLogsOff()
    {
        QTcpServer node;
        // The console connects to this server.
        QVERIFY(listenAsTheNode(node));
        gCallsign = QStringLiteral("OLDCALL");
        m_console->ConnectBtn->click();
        QTRY_VERIFY(node.hasPendingConnections());
        QTcpSocket *line = node.nextPendingConnection();
        // On connecting, the console sends the callsign it holds, here OLDCALL.
        QVERIFY(receives(line, "OLDCALL\r\n"));
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("NEWCALL");

        dialog->SavePushButton->click();

        QVERIFY(!dialog->isOpen());
        QCOMPARE(m_console->ConnectBtn->text(), QStringLiteral("Connect"));
        // Saving while connected sends set/nobeep, then BYE, and the button already reads Connect.
        QVERIFY(receives(line, "set/nobeep\r\nBYE\r\n"));
        // Countdowns are held, so the disconnect waits for this fire; after it the line closes and
        // the console log names the new callsign.
        m_console->Timer2->fire();
        QTRY_VERIFY(line->state() == QAbstractSocket::UnconnectedState);
        QVERIFY(m_console->EditField1->toPlainText().endsWith(" *** DISCONNECTED BY NEWCALL ***\n"));
        QCOMPARE(m_console->ConnectBtn->text(), QStringLiteral("Connect"));
    }

    void saveWhileIdleSendsNothing()
    {
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("G4ABC");

        dialog->SavePushButton->click();

        QVERIFY(!dialog->isOpen());
        QCOMPARE(m_console->ConnectBtn->text(), QStringLiteral("Connect"));
        // When idle, Save arms no countdown.
        QVERIFY(!m_console->Timer2->isArmed());
    }

    void controlsSitAtTheirDesignPlacesOnTheirPages()
    {
        PreferencesWindow *dialog = PreferencesWindow::instance();
        // Frames are measured in the area that holds Save, so controls on tab pages and in the
        // group box share one coordinate space.
        QWidget *area = dialog->SavePushButton->parentWidget();
        const auto frameOf = [area](const QWidget *control) {
            return QRect(control->mapTo(area, QPoint(0, 0)), control->size());
        };

        QCOMPARE(frameOf(dialog->Address), QRect(125, 161, 173, 18)); // in the group box
        QCOMPARE(frameOf(dialog->Callsign), QRect(156, 50, 113, 18)); // on the "Cluster" page
        QCOMPARE(frameOf(dialog->timeoutfield), QRect(204, 123, 28, 18)); // on the "Misc" page
        QCOMPARE(frameOf(dialog->SavePushButton), QRect(302, 332, 69, 20));
        QCOMPARE(area->size(), QSize(418, 372));
        // Tab 0 shows first; the Misc page stays hidden until the value becomes 1.
        QVERIFY(dialog->Callsign->isVisible() && !dialog->timeoutfield->isVisible());

        dialog->TabPanel1->setValue(1);

        QCOMPARE(dialog->TabPanel1->value(), 1);
        QVERIFY(!dialog->Callsign->isVisible() && dialog->timeoutfield->isVisible());
    }

    void theCancelKeyCancelsAndTheDefaultKeySaves()
    {
        PreferencesWindow *dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("G4ABC");
        dialog->Callsign->setFocus();

        // Return in a field triggers Save as the default button.
        QTest::keyClick(dialog->Callsign, Qt::Key_Return);

        QVERIFY(!dialog->isOpen());
        QCOMPARE(gCallsign, QStringLiteral("G4ABC"));

        dialog = PreferencesWindow::instance();
        dialog->Callsign->setText("OTHER");
        // Escape cancels, so the dialog closes and OTHER is never applied.
        QTest::keyClick(dialog->Callsign, Qt::Key_Escape);

        QVERIFY(!dialog->isOpen());
        QCOMPARE(gCallsign, QStringLiteral("G4ABC"));
    }

private:
    // clusters.txt is in this run's application folder; the preference file is in its preferences
    // folder.
    QString clustersPath() const { return m_run->folders.application().filePath("clusters.txt"); }
    QByteArray preferenceFile() const
    {
        return readFile(m_run->folders.preferences().filePath("Ostrabel Preferences"));
    }

    // Whether the node next receives exactly these bytes.
    static bool receives(QTcpSocket *line, const QByteArray &bytes)
    {
        QByteArray got;
        const bool whole = QTest::qWaitFor([&] {
            // Reads no more than the bytes still expected, so anything after them stays for the
            // next receives call.
            got += line->read(bytes.size() - got.size());
            return got.size() == bytes.size();
        });
        // On a time-out or a mismatch, the received bytes are logged beside the expected ones.
        if (!whole || got != bytes)
            qWarning() << "the node received" << got << "expected" << bytes;
        return got == bytes;
    }

    std::unique_ptr<FreshRun> m_run;
    ListedPorts m_ports;
    Talvorek *m_console = nullptr;
};

QTEST_MAIN(PreferencesWindowTest)
#include "tst_preferences_window.moc"
