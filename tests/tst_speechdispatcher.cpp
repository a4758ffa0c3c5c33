#include "console/Talvorek.h"
#include "platform/PushButton.h"
#include "platform/Speaker.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "support/FreshRun.h"
#include "support/PrivateSoundServer.h"
#include "support/PrivateSpeechDaemon.h"
#include "support/SoundRecorder.h"
#include "support/SpeakingConsole.h"

#include <QElapsedTimer>
#include <QFileInfo>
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

}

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
        daemon.resumeModule();
        spoken.clear();
        node->write(spotLine("W3CDE"));
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 30000);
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

    PrivateSoundServer m_sound;
    std::unique_ptr<FreshRun> m_run;
};

QTEST_MAIN(SpeechDispatcherTest)
#include "tst_speechdispatcher.moc"
