#include "console/Talvorek.h"
#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "platform/Speaker.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "support/FreshRun.h"
#include "support/PrivateSoundServer.h"
#include "support/PrivateSpeechDaemon.h"
#include "support/SoundRecorder.h"
#include "support/SpeakingConsole.h"
#include "support/StallProbe.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// A command typed `afterMs` from now: how long after that the node has it.
// The typing waits for the event loop, as a user's keys do.
qint64 commandDelay(QTcpSocket &node, int afterMs)
{
    node.readAll();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(afterMs, Qt::PreciseTimer, [] {
        Talvorek *console = Talvorek::instance();
        console->InputField->setFocus();
        QTest::keyClicks(console->InputField, QStringLiteral("SH/DX"));
        console->SendBtn->click();
    });
    QByteArray received;
    if (!QTest::qWaitFor([&] { return (received += node.readAll()).contains("SH/DX\r\n"); }, 60000))
        return -1;
    return clock.elapsed() - afterMs;
}

// Who is at the desktop's speech-dispatcher address when the console opens.
enum class AtTheAddress { Daemon, Nobody, SilentListener, GarbageListener };
// What then becomes of it, or what the user does.
enum class Then { DaemonKilled, DaemonRestarted, DaemonStartedThenVoiceOn, DaemonStopped, VoiceOffAndOn };

// A socket at the daemon's address that takes connections and either never
// replies or replies with what is no daemon's protocol.
class Impostor : public QObject
{
public:
    bool listen(const QString &path, bool repliesGarbage)
    {
        if (repliesGarbage) {
            connect(&m_server, &QLocalServer::newConnection, this, [this] {
                while (QLocalSocket *client = m_server.nextPendingConnection())
                    connect(client, &QLocalSocket::readyRead, client, [client] {
                        client->readAll();
                        client->write("abc def\r\n");
                    });
            });
        }
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + path.toLocal8Bit());
        return m_server.listen(path);
    }

private:
    QLocalServer m_server;
};

}

Q_DECLARE_METATYPE(AtTheAddress)
Q_DECLARE_METATYPE(Then)

// Speech through the desktop's speech-dispatcher, with a daemon of the test's
// own speaking to a sound server of the test's own, as the console meets it:
// the system's speaker, made when Voice goes on. The user's commands and the
// node's lines never wait for it.
class SpeechDispatcherTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!PrivateSoundServer::isInstalled() || !PrivateSpeechDaemon::isInstalled())
            QSKIP("No PulseAudio server or speech-dispatcher to speak with");
        QVERIFY(m_sound.start());
        QVERIFY(PrivateSoundServer::outputOpens());
    }

    void init()
    {
        m_run = std::make_unique<FreshRun>();
        FreshRun::openStore();
    }

    void cleanup()
    {
        m_run.reset();
        // The next test meets the system's speaker anew.
        delete &platform::speaker();
    }

    void withNoDaemonNoneIsStartedAndTheBuiltInVoiceSpeaks()
    {
        QTemporaryDir emptyRuntime;
        PrivateSpeechDaemon::pointNowhere(emptyRuntime);
        QTcpServer nodeServer;
        QTcpSocket *node = consoleOnScreen(nodeServer);
        QVERIFY(node);
        platform::Speaker &speaker = platform::speaker();
        QSignalSpy spoken(&speaker, &platform::Speaker::finished);
        SoundRecorder recorder;
        QVERIFY(recorder.start());
        QElapsedTimer sinceTheSpot;
        qint64 untilPlaying = -1;
        connect(&speaker, &platform::Speaker::playing, this, [&] {
            if (untilPlaying < 0)
                untilPlaying = sinceTheSpot.elapsed();
        });

        sinceTheSpot.start();
        node->write(spotLine("K1ABC"));
        const qint64 delay = commandDelay(*node, 200);
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 20000);
        QTest::qWait(1000); // the recording catches up

        qInfo("command after the spot %lld ms, the spot playing after %lld ms", delay, untilPlaying);
        QVERIFY2(delay >= 0 && delay < 500, qPrintable(QStringLiteral("the command took %1 ms").arg(delay)));
        QVERIFY2(untilPlaying >= 0 && untilPlaying < 500, qPrintable(QStringLiteral("%1 ms").arg(untilPlaying)));
        QVERIFY(SoundRecorder::soundMilliseconds(recorder.stop()) > 0);
        QVERIFY(!QFileInfo::exists(PrivateSpeechDaemon::socketPathIn(emptyRuntime.path())));
    }

    void aCommandAfterTheFirstSpotGoesAtOnce()
    {
        PrivateSpeechDaemon daemon;
        QVERIFY(daemon.start());
        QTcpServer nodeServer;
        QTcpSocket *node = consoleOnScreen(nodeServer);
        QVERIFY(node);
        QSignalSpy spoken(&platform::speaker(), &platform::Speaker::finished);
        QSignalSpy builtInVoicePlays(&platform::speaker(), &platform::Speaker::playing);
        const qint64 beforeAnySpot = commandDelay(*node, 200);

        node->write(spotLine("K1ABC"));
        const qint64 afterTheSpot = commandDelay(*node, 200);
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 20000);

        qInfo("command before any spot %lld ms, after the first %lld ms", beforeAnySpot, afterTheSpot);
        QVERIFY(beforeAnySpot >= 0 && afterTheSpot >= 0);
        QVERIFY2(afterTheSpot < beforeAnySpot + 200, qPrintable(QStringLiteral("%1 ms").arg(afterTheSpot)));
        QCOMPARE(builtInVoicePlays.count(), 0); // the daemon spoke
    }

    void aHungModuleNeverHoldsTheConsole()
    {
        PrivateSpeechDaemon daemon;
        QVERIFY(daemon.start());
        QTcpServer nodeServer;
        QTcpSocket *node = consoleOnScreen(nodeServer);
        QVERIFY(node);
        QSignalSpy spoken(&platform::speaker(), &platform::Speaker::finished);
        node->write(spotLine("K1ABC"));
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 20000);

        QVERIFY(daemon.hangModule(20000));
        spoken.clear();
        QSignalSpy builtInVoicePlays(&platform::speaker(), &platform::Speaker::playing);
        node->write(spotLine("N2BCD"));
        QTimer nodeLines;
        int linesSent = 0;
        connect(&nodeLines, &QTimer::timeout, [&] { node->write(QByteArray::number(++linesSent) + " line\r\n"); });
        nodeLines.start(500);
        const qint64 delay = commandDelay(*node, 7000);
        nodeLines.stop();

        QVERIFY2(delay >= 0 && delay < 1000, qPrintable(QStringLiteral("the command took %1 ms").arg(delay)));
        QTRY_VERIFY(Talvorek::instance()->EditField1->toPlainText().contains(
            QStringLiteral("%1 line").arg(linesSent)));
        // "Spotted" never ends; the watchdog moved on, and the built-in voice
        // said the callsign.
        QTRY_COMPARE(spoken.count(), 1);
        QCOMPARE(builtInVoicePlays.count(), 1);

        // Speech goes on once the module answers again.
        daemon.resume();
        spoken.clear();
        node->write(spotLine("W3CDE"));
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 30000);
    }

    // Whatever comes of the daemon, every text of every spot is heard, the
    // window answers, and the speaker goes within a little over a second.
    void everyTextIsHeardWhateverTheDaemonDoes_data()
    {
        QTest::addColumn<AtTheAddress>("atTheAddress");
        QTest::addColumn<Then>("then");
        QTest::addColumn<int>("spots");
        QTest::addColumn<bool>("inABurst");
        QTest::addColumn<int>("builtInTexts"); // -1: any
        QTest::addColumn<bool>("daemonSaysTheLast");

        QTest::newRow("daemon killed mid-run")
            << AtTheAddress::Daemon << Then::DaemonKilled << 3 << false << 6 << false;
        // The look is due 10 s after the last at the latest: the fifth spot
        // comes 12 s after the restart.
        QTest::newRow("daemon restarted")
            << AtTheAddress::Daemon << Then::DaemonRestarted << 5 << false << -1 << true;
        QTest::newRow("daemon started after the program, then Voice turned on")
            << AtTheAddress::Nobody << Then::DaemonStartedThenVoiceOn << 1 << false << 0 << true;
        // The first text waits on the daemon; the built-in voice says the rest.
        QTest::newRow("whole daemon stopped, then a burst of spots")
            << AtTheAddress::Daemon << Then::DaemonStopped << 3 << true << 5 << false;
        QTest::newRow("a socket that never replies")
            << AtTheAddress::SilentListener << Then::VoiceOffAndOn << 1 << false << 2 << false;
        QTest::newRow("a socket that replies garbage")
            << AtTheAddress::GarbageListener << Then::VoiceOffAndOn << 1 << false << 2 << false;
    }

    void everyTextIsHeardWhateverTheDaemonDoes()
    {
        QFETCH(AtTheAddress, atTheAddress);
        QFETCH(Then, then);
        QFETCH(int, spots);
        QFETCH(bool, inABurst);
        QFETCH(int, builtInTexts);
        QFETCH(bool, daemonSaysTheLast);

        PrivateSpeechDaemon daemon;
        QTemporaryDir listenerFolder;
        Impostor impostor;
        switch (atTheAddress) {
        case AtTheAddress::Daemon:
            QVERIFY(daemon.start());
            break;
        case AtTheAddress::Nobody:
            daemon.pointTheProgramHere();
            break;
        case AtTheAddress::SilentListener:
        case AtTheAddress::GarbageListener:
            QVERIFY(impostor.listen(listenerFolder.filePath(QStringLiteral("speechd.sock")),
                                    atTheAddress == AtTheAddress::GarbageListener));
            break;
        }
        QTcpServer nodeServer;
        QTcpSocket *node = consoleOnScreen(nodeServer);
        QVERIFY(node);
        platform::Speaker *speaker = &platform::speaker();
        QSignalSpy spoken(speaker, &platform::Speaker::finished);
        QSignalSpy builtInVoicePlays(speaker, &platform::Speaker::playing);
        if (atTheAddress == AtTheAddress::Daemon) {
            node->write(spotLine("K1ABC"));
            QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 20000);
            QCOMPARE(builtInVoicePlays.count(), 0);
        }

        // The event loop is watched from here on, while the test itself waits
        // for nothing but the program.
        StallProbe stalls;
        switch (then) {
        case Then::DaemonKilled:
            daemon.kill();
            stalls.start();
            break;
        case Then::DaemonRestarted:
            daemon.kill();
            QVERIFY(daemon.start());
            stalls.start();
            break;
        case Then::DaemonStartedThenVoiceOn:
            // The program started none.
            QVERIFY(!QFileInfo::exists(daemon.socketPath()));
            QVERIFY(daemon.start());
            stalls.start();
            turnVoiceOffAndOn();
            break;
        case Then::DaemonStopped:
            QVERIFY(daemon.hangDaemon(30000));
            stalls.start();
            break;
        case Then::VoiceOffAndOn:
            stalls.start();
            turnVoiceOffAndOn();
            break;
        }
        spoken.clear();
        builtInVoicePlays.clear();
        const int saysBefore = daemon.received("speak");
        const int cancelsBefore = daemon.received("CANCEL SELF");

        // All at once, or one every 3 s, each once the one before has been heard.
        const auto send = [node](int spot) { node->write(spotLine(("K" + QByteArray::number(spot) + "ABC").constData())); };
        int lastSpotBuiltIn = 0;
        int lastSpotSays = 0;
        if (inABurst) {
            for (int spot = 1; spot <= spots; ++spot)
                send(spot);
            QTRY_VERIFY_WITH_TIMEOUT(spoken.count() >= builtInTexts, 30000);
        }
        for (int spot = 1; !inABurst && spot <= spots; ++spot) {
            QElapsedTimer period;
            period.start();
            const int builtInBefore = int(builtInVoicePlays.count());
            const int saysBeforeTheSpot = daemon.received("speak");
            send(spot);
            QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2 * spot, 20000);
            lastSpotBuiltIn = int(builtInVoicePlays.count()) - builtInBefore;
            lastSpotSays = daemon.received("speak") - saysBeforeTheSpot;
            if (spot < spots)
                QTest::qWait(int(qMax<qint64>(0, 3000 - period.elapsed())));
        }
        const qint64 commandDelayMs = commandDelay(*node, 200);
        const qint64 longestStallMs = stalls.longestMilliseconds();
        QElapsedTimer deleting;
        deleting.start();
        delete speaker;
        const qint64 deletingMs = deleting.elapsed();
        daemon.resume();
        QTest::qWait(1000); // the daemon logs what waited for it

        const int builtIn = int(builtInVoicePlays.count());
        const int says = daemon.received("speak") - saysBefore;
        const int cancels = daemon.received("CANCEL SELF") - cancelsBefore;
        qInfo("%d texts: %d from the built-in voice, %d taken by the daemon, %d cancels; "
              "command %lld ms, longest stall %lld ms, deleting the speaker %lld ms",
              2 * spots, builtIn, says, cancels, commandDelayMs, longestStallMs, deletingMs);
        QVERIFY2(commandDelayMs >= 0 && commandDelayMs < 1000, qPrintable(QString::number(commandDelayMs)));
        // A look gives up after a second: one on the window's thread would show here.
        QVERIFY2(longestStallMs < 500, qPrintable(QString::number(longestStallMs)));
        QVERIFY2(deletingMs < 1500, qPrintable(QString::number(deletingMs)));
        // None lost: each by one voice or the other. At most one cancel waits on a hung daemon.
        QCOMPARE(builtIn + says, 2 * spots);
        QVERIFY(cancels <= 1);
        if (builtInTexts >= 0)
            QCOMPARE(builtIn, builtInTexts);
        if (daemonSaysTheLast) {
            QCOMPARE(lastSpotSays, 2);
            QCOMPARE(lastSpotBuiltIn, 0);
        }
    }

private:
    // The console connected to the test's node, Voice on, on screen and active
    // so that the command line takes keys; the node's end, or nullptr.
    static QTcpSocket *consoleOnScreen(QTcpServer &nodeServer)
    {
        QTcpSocket *node = connectSpeakingConsole(nodeServer);
        Talvorek *console = Talvorek::instance();
        console->show();
        console->activateWindow();
        return QTest::qWaitForWindowActive(console) ? node : nullptr;
    }

    // As a user does, and then gives the look a moment to answer.
    static void turnVoiceOffAndOn()
    {
        platform::CheckBox *voice = Talvorek::instance()->VoiceBtn;
        QTest::mouseClick(voice, Qt::LeftButton);
        QTest::mouseClick(voice, Qt::LeftButton);
        QTest::qWait(500);
    }

    PrivateSoundServer m_sound;
    std::unique_ptr<FreshRun> m_run;
};

QTEST_MAIN(SpeechDispatcherTest)
#include "tst_speechdispatcher.moc"
