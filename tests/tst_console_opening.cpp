/*
 * Tests how the console opens from the preferences store, how it restores settings from it and how
 * it writes them back. Each test gets a new FreshRun with an open store from init. It may set
 * stored values through Prefs, then obtains the console through Talvorek::instance() and checks
 * globals, window geometry, hot buttons and switch states. The raw preference file is decoded with
 * PrefsCodec to check which records were written and in what order. The closing test deletes the
 * console, resets Prefs and reopens the store, so a second console is built from the same file the
 * way a later run would be.
 */
#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "core/PrefsCodec.h"
#include "core/Resources.h"
#include "platform/Application.h"
#include "platform/BevelButton.h"
#include "platform/CheckBox.h"
#include "platform/StaticText.h"
#include "platform/WindowGeometry.h"
#include "support/ConsoleProbe.h"
#include "support/FreshRun.h"

#include <QAction>
#include <QMenuBar>
#include <QtTest>

namespace {

// preferenceFile joins this name to the run's preferences folder to find the file the console
// writes.
const QString kFileName = QStringLiteral("Ostrabel Preferences");

// The records of one kind as "name=value", in file order.
template <typename Value, typename Show>
QStringList shown(const QList<PrefsCodec::Entry<Value>> &entries, Show show)
{
    // The name bytes are read as UTF-8 and the value goes through the caller's formatter. For
    // example, a boolean record named Voice holding false becomes "Voice=false" with the boolean
    // lambda below.
    QStringList lines;
    for (const auto &entry : entries)
        lines << QString::fromUtf8(entry.name) + QLatin1Char('=') + show(entry.value);
    return lines;
}

}

class ConsoleOpeningTest : public QObject
{
    Q_OBJECT
private slots:
    // A new run for every test keeps settings, globals and the console from leaking between tests.
    // The run must exist before openStore is called, because each test then relies on an open
    // store.
    void init()
    {
        m_run = std::make_unique<FreshRun>();
        FreshRun::openStore();
    }

    // Dropping the run here ends the test's state before the next init builds another.
    void cleanup() { m_run.reset(); }

    // Nothing is stored before the console is requested, so every value checked here is a default
    // that opening wrote to the file.
    void aFirstOpeningStoresEveryDefaultInReadingOrder()
    {
        Talvorek *console = Talvorek::instance();

        const PrefsCodec::Entries file = PrefsCodec::read(preferenceFile());
        // These formatters turn each record kind into the text compared below, so a wrong order or
        // value shows up as a list difference.
        const auto boolean = [](bool value) { return QString(value ? "true" : "false"); };
        const auto integer = [](qint32 value) { return QString::number(value); };
        const auto text = [](const QByteArray &value) { return QString::fromUtf8(value); };
        QCOMPARE(shown(file.booleans, boolean),
                 QStringList({"Voice=false", "Bell=false", "Phonetic=true", "AR=true", "Warn=true",
                              "SoundEffects=true", "Serial=false"}));
        QCOMPARE(shown(file.integers, integer),
                 QStringList({"Clustertop=100", "Clusterleft=10", "Clusterwidth=700", "Clusterheight=560",
                              "Port=23", "Timeout=10"}));
        QCOMPARE(shown(file.texts, text),
                 QStringList({"Callsign=", "Locator=", "Address=dx.k3lr.com", "Info=K3LR AR-Cluster",
                              "SMTPServer=", "FromAddress=", "ToAddress=", "Title=", "ARCommand=", "DXCommand=",
                              "Helptext="}));
        // Every boolean record must be written with its flag clear.
        QVERIFY(std::all_of(file.booleans.cbegin(), file.booleans.cend(), [](const auto &e) { return !e.flag; }));

        QCOMPARE(gAddress, QStringLiteral("dx.k3lr.com"));
        QCOMPARE(gPort, 23);
        QVERIFY(gARtype && gWarn && gSoundEffects && gPhonetic);
        // The default Timeout of 10 seconds becomes a connect period of 10 × 1000 = 10000 ms.
        QCOMPARE(gConnectPeriod, 10000);

        // The window takes the four Cluster integers written above: top 100, left 10, width 700,
        // height 560.
        QCOMPARE(platform::windowTop(*console), 100);
        QCOMPARE(platform::windowLeft(*console), 10);
        QCOMPARE(platform::windowWidth(*console), 700);
        QCOMPARE(platform::windowHeight(*console), 560);

        // The captions and help tags equal the global lists. Index 8 picks the ninth button's tag.
        QCOMPARE(hotButtonCaptions(*console), gTitle);
        QCOMPARE(hotButtonHelpTags(*console), gHelptext);
        QCOMPARE(hotButtonHelpTags(*console).at(8), QStringLiteral("Get last 10 DK0WCY reports"));
        // The distance, bearing and last-spot texts start empty on a first opening.
        QVERIFY(console->distancetext->text().isEmpty());
        QVERIFY(console->BearingText->text().isEmpty());
        QVERIFY(console->LastSpot->text().isEmpty());
    }

    // Every setting is stored before the console exists, so the opening reads them instead of
    // writing defaults.
    void storedSettingsAreReadAndNotRewritten()
    {
        Prefs::SetIntegerValue("Clustertop", 300, false);
        Prefs::SetIntegerValue("Clusterleft", 40, false);
        Prefs::SetIntegerValue("Clusterwidth", 900, false);
        Prefs::SetIntegerValue("Clusterheight", 650, false);
        Prefs::SetStringValue("Callsign", "G4XYZ", false);
        Prefs::SetStringValue("Locator", "IO91wm", false);
        Prefs::SetStringValue("Address", "node.example", false);
        Prefs::SetStringValue("Info", "Example node", false);
        Prefs::SetIntegerValue("Port", 7300, false);
        Prefs::SetBooleanValue("AR", false, false);
        Prefs::SetBooleanValue("Warn", false, false);
        Prefs::SetBooleanValue("SoundEffects", false, false);
        Prefs::SetIntegerValue("Timeout", 60, false);
        Prefs::SetStringValue("SMTPServer", "smtp.example", false);
        Prefs::SetStringValue("FromAddress", "me@example", false);
        Prefs::SetStringValue("ToAddress", "you@example", false);
        // Empty fields keep the built-in titles, so only the first and third captions change. The
        // check below expects DX, HF, QRV, and so on.
        Prefs::SetStringValue("Title", "DX,,QRV,,,,,,,,", false);
        // The leading empty field keeps the built-in first AR command SH/DX/10. The second field
        // replaces the built-in second command.
        Prefs::SetStringValue("ARCommand", ",SH/DX/20", false);
        Prefs::SetStringValue("DXCommand", "SH/DX 5", false);
        // A single blank counts as not empty, so it replaces the first help text.
        Prefs::SetStringValue("Helptext", " ", false);
        // The integer record count is taken before opening. The check after opening proves that no
        // integer record was added or dropped.
        const qsizetype storedIntegers = PrefsCodec::read(preferenceFile()).integers.size();

        Talvorek *console = Talvorek::instance();

        QCOMPARE(platform::windowTop(*console), 300);
        QCOMPARE(platform::windowLeft(*console), 40);
        QCOMPARE(platform::windowWidth(*console), 900);
        QCOMPARE(platform::windowHeight(*console), 650);
        QCOMPARE(gCallsign, QStringLiteral("G4XYZ"));
        QCOMPARE(gLocator, QStringLiteral("IO91wm"));
        QCOMPARE(gAddress, QStringLiteral("node.example"));
        QCOMPARE(gInfo, QStringLiteral("Example node"));
        QCOMPARE(gPort, 7300);
        QVERIFY(!gARtype && !gWarn && !gSoundEffects);
        // A Timeout of 60 seconds gives 60 × 1000 = 60000 ms.
        QCOMPARE(gConnectPeriod, 60000);
        QCOMPARE(gSMTPServer, QStringLiteral("smtp.example"));
        QCOMPARE(gFromAddress, QStringLiteral("me@example"));
        QCOMPARE(gToAddress, QStringLiteral("you@example"));
        QCOMPARE(PrefsCodec::read(preferenceFile()).integers.size(), storedIntegers);

        QCOMPARE(hotButtonCaptions(*console),
                 QStringList({"DX", "HF", "QRV", "2m", "70cm", "VHF", "UHF", "SHF", "WCY", "WWV"}));
        QCOMPARE(gARCommand.mid(0, 2), QStringList({"SH/DX/10", "SH/DX/20"}));
        QCOMPARE(gDXCommand.mid(0, 2), QStringList({"SH/DX 5", "SH/DX ON HF"}));
        QCOMPARE(hotButtonHelpTags(*console).mid(0, 2), QStringList({" ", "Get last 10 HF spots"}));
    }

    // A size stored beyond the screen opens a window the screen holds whole,
    // menu bar, toolbar and the controls at its bottom included.
    void aStoredGiantSizeOpensWithinTheScreen()
    {
        Prefs::SetIntegerValue("Clusterwidth", 32000, false);
        Prefs::SetIntegerValue("Clusterheight", 32000, false);
        // This screen is smaller than the stored 32000 × 32000, so the fitting rules must shrink
        // the window.
        m_run->desktop.screenSize = QSize(1600, 1200);

        Talvorek *console = Talvorek::instance();

        // Fitting keeps the top at 100 and moves a too-wide window to the left edge, so left is 0.
        QCOMPARE(platform::windowTop(*console), 100);
        QCOMPARE(platform::windowLeft(*console), 0);
        // The frame ends exactly at the screen's bottom and right edges: 1199 + 1 = 1200 and 1599
        // + 1 = 1600.
        QCOMPARE(console->frameGeometry().bottom() + 1, 1200);
        QCOMPARE(console->frameGeometry().right() + 1, 1600);
        QVERIFY(console->menuBar()->height() > 0);
        // The client height is 1200 − 100 = 1100, less the height the menu bar, toolbar and frame
        // take. With a surround 114 high, that is 986.
        QCOMPARE(platform::windowHeight(*console), 1100 - platform::windowSurround(*console).height());
    }

    // The rows cover the defaults, each switch on alone, and all on. The phonetic button is
    // expected to be enabled only when voice is on.
    void theSwitchesBringTheirPicturesAndPhoneticsInLine_data()
    {
        QTest::addColumn<bool>("voice");
        QTest::addColumn<bool>("bell");
        QTest::addColumn<bool>("phonetic");

        QTest::newRow("defaults") << false << false << true;
        QTest::newRow("voice on") << true << false << true;
        QTest::newRow("beep on, phonetics off") << false << true << false;
        QTest::newRow("all on") << true << true << true;
    }

    void theSwitchesBringTheirPicturesAndPhoneticsInLine()
    {
        QFETCH(bool, voice);
        QFETCH(bool, bell);
        QFETCH(bool, phonetic);
        Prefs::SetBooleanValue("Voice", voice, false);
        Prefs::SetBooleanValue("Bell", bell, false);
        Prefs::SetBooleanValue("Phonetic", phonetic, false);

        Talvorek *console = Talvorek::instance();

        QCOMPARE(console->VoiceBtn->value(), voice);
        QCOMPARE(console->BellBtn->value(), bell);
        QCOMPARE(console->PhoneticBtn->value(), phonetic);
        // The phonetic switch can only be used while voice is on, whatever its own stored value.
        QCOMPARE(console->PhoneticBtn->isEnabled(), voice);
        QCOMPARE(gPhonetic, phonetic);
        // Each toolbar item shows the speaker-on picture when its switch is on and the speaker-off
        // picture otherwise.
        QVERIFY(showsPicture(console->VoiceToolbarItem, voice ? SpeakerON() : SpeakerOFF()));
        QVERIFY(showsPicture(console->BeepToolbarItem, bell ? SpeakerON() : SpeakerOFF()));
    }

    // Nothing is stored, so voice and beep start off and phonetic starts on.
    void theToolbarFlipsTheSwitches()
    {
        Talvorek *console = Talvorek::instance();

        console->VoiceToolbarItem->trigger();
        QVERIFY(console->VoiceBtn->value());
        QVERIFY(console->PhoneticBtn->isEnabled());
        QVERIFY(showsPicture(console->VoiceToolbarItem, SpeakerON()));
        // A second trigger turns voice off again. This disables the phonetic switch, but its value
        // stays true.
        console->VoiceToolbarItem->trigger();
        QVERIFY(!console->VoiceBtn->value());
        QVERIFY(!console->PhoneticBtn->isEnabled());
        QVERIFY(console->PhoneticBtn->value());

        console->BeepToolbarItem->trigger();
        QVERIFY(console->BellBtn->value());
        QVERIFY(showsPicture(console->BeepToolbarItem, SpeakerON()));
    }

    // The console is shown and changed, then closed. The stored records and a rebuilt console must
    // both reflect those changes.
    void closingStoresWhatTheNextOpeningRestores()
    {
        Talvorek *console = Talvorek::instance();
        console->show();
        platform::setWindowTop(*console, 250);
        platform::setWindowLeft(*console, 40);
        platform::setWindowWidth(*console, 810);
        platform::setWindowHeight(*console, 620);
        // Voice starts off, so this click turns it on and enables the phonetic switch. Only then
        // can the next click turn phonetic off.
        console->VoiceBtn->click();
        console->PhoneticBtn->click();
        // Warn is changed only through the global, so the stored false below shows that closing
        // writes the global back.
        gWarn = false;
        QVERIFY(QTest::qWaitForWindowExposed(console));

        // The QPointer becomes null once the closed console is deleted. This is checked after
        // deferred deletes are processed.
        QPointer<Talvorek> closed = console;
        QVERIFY(console->close());
        // Closing the console starts the application quitting.
        QVERIFY(platform::isQuitting());
        // Each default passed to Get is the opposite of the expected value, so a missing record
        // would fail the comparison.
        QCOMPARE(Prefs::GetBooleanValue("Voice", false, false), true);
        QCOMPARE(Prefs::GetBooleanValue("Phonetic", true, false), false);
        QCOMPARE(Prefs::GetBooleanValue("Warn", true, false), false);

        // The next run: a new console from the same file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The first console must be gone before the next instance() call, or that call could not
        // build a new one from the file.
        QVERIFY(!closed);
        // Prefs is reset and the store reopened to read the file afresh, and the pending quit is
        // cleared, imitating a new run.
        Prefs::Reset();
        FreshRun::openStore();
        platform::forgetQuit();
        Talvorek *reopened = Talvorek::instance();
        reopened->show();
        QVERIFY(QTest::qWaitForWindowExposed(reopened));
        QCOMPARE(platform::windowTop(*reopened), 250);
        QCOMPARE(platform::windowLeft(*reopened), 40);
        QCOMPARE(platform::windowWidth(*reopened), 810);
        QCOMPARE(platform::windowHeight(*reopened), 620);
        QVERIFY(reopened->VoiceBtn->value());
        QVERIFY(!reopened->PhoneticBtn->value());
    }

private:
    // Returns the raw bytes of the preference file, or an empty array when the file cannot be
    // opened.
    QByteArray preferenceFile() const
    {
        QFile file(m_run->folders.preferences().filePath(kFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The current test's run. It is created in init and destroyed in cleanup.
    std::unique_ptr<FreshRun> m_run;
};

QTEST_MAIN(ConsoleOpeningTest)
#include "tst_console_opening.moc"
