/*
 * Tests how the program starts, quits and shows its about box, each test function on its own
 * FreshRun, made in init and dropped in cleanup, whose RecordingDesktop collects the texts of the
 * message boxes shown. ShowLog watches every object through an application-wide event filter and
 * notes each AppWindow that comes on screen, together with how many messages came first, so a test
 * can check the order of the missing-list warning, the update window and the about box. Other
 * tests drive the about box's Timer2 by hand with fire(), answer the SureWin quit question from
 * inside its modal display, and write a preferences file at the store's read bound to see which
 * entries survive.
 */
#include "AppVersion.h"
#include "console/Talvorek.h"
#include "core/AboutWin.h"
#include "core/AppClass.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "core/PrefsCodec.h"
#include "core/Startup.h"
#include "network/UpdateServer.h"
#include "network/UpdateWindow.h"
#include "platform/Application.h"
#include "platform/CheckBox.h"
#include "platform/StaticText.h"
#include "platform/PushButton.h"
#include "platform/SerialPorts.h"
#include "platform/Timer.h"
#include "settings/SureWin.h"
#include "support/FreshRun.h"
#include "support/LoopbackHttpServer.h"
#include "support/UnknownEntries.h"

#include <QPushButton>
#include <QtTest>

namespace {

// The exact text the desktop must record when clusters.txt is missing from the application folder;
// it is compared whole against RecordingDesktop::messages.
const QString missingListMessage = QStringLiteral("Warning - clusters.txt file missing from Brevorn folder");

// Notes which of our windows came on screen, and how many message boxes had
// been shown by then.
class ShowLog : public QObject
{
public:
    // Installed on qApp, the filter sees the events of every object. The desktop is held by
    // reference, so the FreshRun that owns it must outlive the log, as m_run does in the tests
    // that use one.
    explicit ShowLog(const RecordingDesktop &desktop) : m_desktop(desktop) { qApp->installEventFilter(this); }
    QStringList entries;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Only Show events of platform::AppWindow subclasses count. The class name comes from the
        // meta-object, so an about box shown after one message box is noted as "AboutWin after 1
        // messages".
        if (event->type() == QEvent::Show && qobject_cast<platform::AppWindow *>(object))
            entries << QStringLiteral("%1 after %2 messages")
                           .arg(QLatin1String(object->metaObject()->className()))
                           .arg(m_desktop.messages.size());
        // Returning false passes every event on to its target, so watching never changes what the
        // program does.
        return false;
    }

private:
    const RecordingDesktop &m_desktop;
};

// WriteOnly on a QFile truncates, so the file holds exactly these bytes. If the open fails,
// QVERIFY records the failure and returns from this helper only, so the test goes on running.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened reads as an empty array, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A machine without serial ports, while this lives.
class NoSerialPorts final : public platform::SerialPortList
{
public:
    // The platform uses this list for as long as it lives; the destructor sets the list back to
    // nullptr.
    NoSerialPorts() { platform::setSerialPorts(this); }
    ~NoSerialPorts() override { platform::setSerialPorts(nullptr); }
    QStringList names() const override { return {}; }
};

}

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_run = std::make_unique<FreshRun>();
    }

    void cleanup() { m_run.reset(); }

    // Fresh folders with no preferences file and no clusters.txt.
    void firstRunWritesAutoupdateAndWarnsOfTheMissingList()
    {
        ShowLog shows(m_run->desktop);
        startApplication();

        // Exactly one message box, the warning about the list.
        QCOMPARE(m_run->desktop.messages, QStringList{missingListMessage});
        // The about box is the only AppWindow shown, and only after the warning.
        QCOMPARE(shows.entries, QStringList{"AboutWin after 1 messages"});
        QCOMPARE(CRLF, QStringLiteral("\r\n"));
        // With no list the addresses hold just one empty entry; compare the test below, where the
        // list adds "a.example" after that empty first entry.
        QCOMPARE(gClusterAddress, QStringList{QString()});
        // The store wrote the one setting it read so far.
        QCOMPARE(readFile(m_run->folders.preferences().filePath("Ostrabel Preferences")),
                 QByteArray("\x01\x00\x00\x0a" "autoupdate" "\x00", 15));
    }

    void theAboutBoxIsASplashThatShowsTheConsole()
    {
        startApplication();
        AboutWin *about = AboutWin::instance();
        // At startup the box is a splash whose timer runs once after 100 ms.
        QCOMPARE(about->Versiontext->text(), App()->ShortVersion());
        QCOMPARE(about->Timer2->period(), 100);
        QCOMPARE(about->Timer2->mode(), platform::Timer::SingleShot);

        // fire() runs the timer's action at once, with no waiting; that action closes the box and
        // leaves the console on screen.
        about->Timer2->fire();
        QVERIFY(!about->isOpen());
        QVERIFY(Talvorek::instance()->isVisible());
    }

    void theAboutItemShowsTheBoxForFiveSeconds()
    {
        startApplication();
        AboutWin::instance()->Timer2->fire();
        QPointer<Talvorek> console = Talvorek::instance();

        // The menu action returns false, and the box it opens has its button enabled and a 5000 ms
        // single-shot timer, unlike the 100 ms splash.
        QCOMPARE(App()->_About_Action(), false);
        AboutWin *about = AboutWin::instance();
        QVERIFY(about->PushButton1->isEnabled());
        QCOMPARE(about->Timer2->period(), 5000);
        QCOMPARE(about->Timer2->mode(), platform::Timer::SingleShot);

        // Chosen again while open: the same box, timer restarted at 5000 ms.
        App()->_About_Action();
        QCOMPARE(AboutWin::instance(), about);
        // Closing the box by its button must leave the same console behind, which the QPointer
        // taken before would show as null had the console been deleted.
        about->PushButton1->click();
        QVERIFY(!about->isOpen());
        QCOMPARE(Talvorek::instance(), console.data());
    }

    // While the about box is up the console takes no click.
    void theAboutBoxIsModal()
    {
        startApplication();
        AboutWin::instance()->Timer2->fire();
        Talvorek *console = Talvorek::instance();
        QVERIFY(QTest::qWaitForWindowExposed(console));

        App()->_About_Action();
        AboutWin *about = AboutWin::instance();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        // The centre of VoiceBtn, in the coordinates of the console's top-level window, because
        // the click is sent to that window's handle.
        const QPoint voice = console->VoiceBtn->mapTo(console->window(), console->VoiceBtn->rect().center());
        QTest::mouseClick(console->windowHandle(), Qt::LeftButton, {}, voice);
        // The button stays off, since the modal about box takes the input instead of the console.
        QVERIFY(!console->VoiceBtn->value());
        QCOMPARE(QApplication::activeModalWidget(), about);
    }

    // Help > About, then Ctrl+Q: the about box closes by itself while the quit
    // question is up, and the console stays behind the question.
    void theAboutBoxClosingBringsNothingOverAModalWindow()
    {
        startApplication();
        AboutWin::instance()->Timer2->fire();
        gCallsign = QStringLiteral("N0CALL"); // no preferences window on the console's activation
        App()->_About_Action();
        AboutWin *about = AboutWin::instance();
        QVERIFY(QTest::qWaitForWindowActive(about));
        // With the warning on, quitting asks the SureWin question.
        gWarn = true;

        QWidget *question = nullptr;
        QWidget *activeOnceTheAboutBoxHasClosed = nullptr;
        // A zero-delay timer runs inside the question's modal display, which quitApplication
        // starts. There the about box's timer is fired and events processed, so that whatever its
        // closing activates has taken effect before the active window is noted; "Don't Close" then
        // makes quitApplication return false.
        QTimer::singleShot(0, [&] {
            question = QApplication::activeModalWidget();
            if (!QTest::qWaitForWindowActive(question))
                return;
            about->Timer2->fire();
            QCoreApplication::processEvents();
            activeOnceTheAboutBoxHasClosed = QApplication::activeWindow();
            if (auto *sure = qobject_cast<SureWin *>(question))
                sure->PushButton2->click(); // "Don't Close"
        });
        QVERIFY(!platform::quitApplication());
        QVERIFY(qobject_cast<SureWin *>(question));
        QCOMPARE(activeOnceTheAboutBoxHasClosed, question);
    }

    void autoupdateChecksBeforeTheListAndTheSplash()
    {
        // The preferences are given autoupdate on and then Reset before startup, and clusters.txt
        // holds one line ending in CR, so this run both checks for an update and reads a list.
        Prefs::SetName(QStringLiteral("Ostrabel Preferences"), QStringLiteral("????"));
        Prefs::SetBooleanValue(QStringLiteral("autoupdate"), true, false);
        Prefs::Reset();
        writeFile(m_run->folders.application().filePath("clusters.txt"), "a.example,23,DX,A\r");
        LoopbackHttpServer server;
        // The server's reply names the running program's own short version as the current one.
        server.setReply(200, QByteArray("<?xml standalone=\"yes\"?><CurrentVersion>") + AppVersion::shortText
                                 + "</CurrentVersion>");
        // Points the update check at the loopback server only for this startup; the empty QUrl
        // afterwards clears the override.
        UpdateServer::overrideServerForTests(server.origin());

        ShowLog shows(m_run->desktop);
        startApplication();
        UpdateServer::overrideServerForTests(QUrl());

        // The check makes exactly one request.
        QCOMPARE(server.requestLines.size(), 1);
        // The update window comes before the about box, and no message comes before either, since
        // the list is present.
        QCOMPARE(shows.entries, QStringList({"UpdateWindow after 0 messages", "AboutWin after 0 messages"}));
        // The list's first field, "a.example", follows the empty first entry.
        QCOMPARE(gClusterAddress, QStringList({QString(), "a.example"}));
    }

    void aMissingListLeavesTheListsAsTheyWere()
    {
        startApplication();
        // The addresses are set by hand after startup, which has already warned once about the
        // missing list.
        gClusterAddress = QStringList({QString(), "kept"});
        App()->ReadClusterList();
        QCOMPARE(gClusterAddress, QStringList({QString(), "kept"}));
        // The second read adds a second warning and leaves the addresses as they were set.
        QCOMPARE(m_run->desktop.messages.size(), 2);
    }

    void closingTheConsoleEndsTheRunAndCreatesNoWindow()
    {
        startApplication();
        AboutWin::instance()->Timer2->fire();
        // With no question, the close goes straight through to quitting.
        gWarn = false; // no question before the close
        Talvorek::instance()->close();
        QVERIFY(platform::isQuitting());
        // Quitting must not bring up a new about box.
        QCOMPARE(AboutWin::instance(), nullptr);
    }

    // A store one byte short of the bound, padded with Booleans of names the
    // program never uses: the hot-button texts the console stores when it
    // opens take the file past the bound. With no serial port, the serial
    // port's name is never read, yet it outlasts every unknown name.
    void aSettingLeftUnreadOutlastsUnknownNamesAtTheBound()
    {
        using namespace PrefsCodec;
        NoSerialPorts noPorts;
        Entries own;
        own.booleans = {{"autoupdate", false}, {"AR", true},     {"Warn", false},  {"SoundEffects", true},
                        {"Serial", true},      {"Voice", false}, {"Bell", false}, {"Phonetic", true}};
        own.integers = {{"Port", 23},         {"Timeout", 10},       {"Clustertop", 100},
                        {"Clusterleft", 10}, {"Clusterwidth", 700}, {"Clusterheight", 560}};
        own.texts = {{"Callsign", "G4ABC"}, {"Address", "dx.example.net"}, {"SerialName", "ttyUSB0"}};
        // The padding is sized so that our own entries plus the padding write to kReadBound - 1
        // bytes; the size check below, 1048575, fixes kReadBound at 1048576.
        Entries store = unknownEntries(BooleanRecord, kReadBound - 1 - write(own).size());
        // Our own Booleans come first, with the unknown names after them.
        store.booleans = own.booleans + store.booleans;
        store.integers = own.integers;
        store.texts = own.texts;
        QByteArray file = write(store);
        QCOMPARE(file.size(), 1048575);

        for (int run = 1; run <= 2; ++run) {
            // Resetting first tears down the previous run before the next is built; assigning a
            // new one straight away would build the new FreshRun while the old one still existed.
            m_run.reset();
            m_run = std::make_unique<FreshRun>();
            const QString path = m_run->folders.preferences().filePath("Ostrabel Preferences");
            // Run 1 starts from the padded file, and run 2 from whatever run 1 left behind, so the
            // bound and the serial entries must hold over two quits.
            writeFile(path, file);
            startApplication();
            AboutWin::instance()->Timer2->fire();
            QVERIFY(Talvorek::instance()->isVisible());
            QVERIFY(platform::quitApplication());

            file = readFile(path);
            const QByteArray after = "after run " + QByteArray::number(run);
            // Whatever the console stored on opening, the file stays within the bound.
            QVERIFY2(file.size() <= kReadBound, after);
            const Entries stored = read(file);
            // Neither serial entry is read with no ports present, yet both must still be in the
            // store.
            QVERIFY2(stored.booleans.contains({"Serial", true}), after);
            QVERIFY2(stored.texts.contains({"SerialName", "ttyUSB0"}), after);
        }
    }

private:
    std::unique_ptr<FreshRun> m_run;
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
