#include "console/Talvorek.h"
#include "platform/CheckBox.h"
#include "platform/DispatcherSpeaker.h"
#include "platform/PushButton.h"
#include "platform/Speaker.h"
#include "platform/SsipClient.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "support/AnotherSpeechProgram.h"
#include "support/FreshRun.h"
#include "support/PrivateSoundServer.h"
#include "support/PrivateSpeechDaemon.h"
#include "support/SoundRecorder.h"
#include "support/SpeakingConsole.h"
#include "support/SpeechPeer.h"
#include "support/StallProbe.h"

#include <QElapsedTimer>
#include <QFileInfo>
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
enum class AtTheAddress { Daemon, Nobody, Peer };
// What then becomes of it, or what the user does.
enum class Then {
    DaemonKilled,
    DaemonRestarted,
    DaemonStartedThenVoiceOn,
    DaemonStopped,
    DaemonStoppedThenKilled,
    ModuleHangsAfterTheFirstText,
    AnotherProgramReadsALongMessage,
    VoiceOffAndOn,
    DaemonStartedDuringALook,
};

// The daemon's side of the system speaker.
platform::DispatcherSpeaker *dispatcher()
{
    return platform::speaker().findChild<platform::DispatcherSpeaker *>();
}

// Until the program has connected to a daemon and would speak through it.
bool daemonAnswers()
{
    return QTest::qWaitFor([] { return dispatcher() && dispatcher()->isAnswering(); }, 15000);
}

}

// How a text said to the daemon or a peer has gone from the program's hands.
enum class Settled { SpokenByTheDaemon, Stopped, LostWithItsConnection };

Q_DECLARE_METATYPE(AtTheAddress)
Q_DECLARE_METATYPE(Settled)
Q_DECLARE_METATYPE(Then)
Q_DECLARE_METATYPE(SpeechPeer::Kind)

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
        QVERIFY(daemonAnswers());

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
        QVERIFY(daemonAnswers());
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
        // The daemon took "Spotted" but did not begin it in time: the built-in
        // voice said it, then the callsign.
        QTRY_COMPARE(spoken.count(), 2);
        QCOMPARE(builtInVoicePlays.count(), 2);

        // Speech goes on once the module answers again.
        daemon.resume();
        spoken.clear();
        node->write(spotLine("W3CDE"));
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 30000);
    }

    // A connection that fails and is replaced, by a look, before its failure
    // has been reported, still gives back the text it held, when the report
    // comes: no later text is needed to set it free.
    void aReplacedConnectionGivesBackItsText()
    {
        SpeechPeer peer;
        QVERIFY(peer.start(SpeechPeer::NeverBegins, false));
        platform::DispatcherSpeaker speaker;
        QTRY_VERIFY(speaker.isAnswering());
        QSignalSpy refused(&speaker, &platform::DispatcherSpeaker::refused);
        speaker.say(QStringLiteral("K1ABC"));
        QTRY_COMPARE(peer.received("SPEAK"), 1);

        auto *failing = speaker.findChild<platform::SsipClient *>();
        failing->findChild<QLocalSocket *>()->abort();
        speaker.look();
        QCOMPARE(speaker.findChildren<platform::SsipClient *>().size(), 2);
        QVERIFY(refused.isEmpty());
        // The report, and nothing else.
        QCoreApplication::sendPostedEvents(failing, QEvent::MetaCall);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.first().first().toString(), QStringLiteral("K1ABC"));
    }

    // Once a text has been spoken, stopped or given back, nothing finds it
    // again: not its begin deadline, nor its connection's close.
    void aSettledTextStaysSettled_data()
    {
        QTest::addColumn<Settled>("settled");
        QTest::addColumn<QStringList>("givenBack");
        QTest::addColumn<int>("ended");

        QTest::newRow("spoken by the daemon") << Settled::SpokenByTheDaemon << QStringList() << 1;
        QTest::newRow("stopped before it began") << Settled::Stopped << QStringList() << 0;
        QTest::newRow("lost with its connection") << Settled::LostWithItsConnection << QStringList{"K1ABC"} << 0;
    }

    void aSettledTextStaysSettled()
    {
        QFETCH(Settled, settled);
        QFETCH(QStringList, givenBack);
        QFETCH(int, ended);
        PrivateSpeechDaemon daemon;
        SpeechPeer peer;
        if (settled == Settled::SpokenByTheDaemon)
            QVERIFY(daemon.start());
        else
            QVERIFY(peer.start(SpeechPeer::NeverBegins, false));
        platform::DispatcherSpeaker speaker;
        QTRY_VERIFY(speaker.isAnswering());
        QStringList refused;
        connect(&speaker, &platform::DispatcherSpeaker::refused, this,
                [&refused](const QString &text) { refused << text; });
        QSignalSpy finished(&speaker, &platform::Speaker::finished);
        QElapsedTimer sinceSaid;
        sinceSaid.start();
        speaker.say(QStringLiteral("K1ABC"));
        switch (settled) {
        case Settled::SpokenByTheDaemon:
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
            break;
        case Settled::Stopped:
            QTRY_COMPARE(peer.received("SPEAK"), 1);
            QCOMPARE(speaker.stop(), QStringLiteral("K1ABC"));
            break;
        case Settled::LostWithItsConnection:
            QTRY_COMPARE(peer.received("SPEAK"), 1);
            peer.stop();
            QTRY_VERIFY(!refused.isEmpty());
            break;
        }

        daemon.stop();
        peer.stop();
        QTRY_VERIFY(speaker.findChildren<platform::SsipClient *>().isEmpty());
        QTest::qWait(int(qMax<qint64>(0, platform::DispatcherSpeaker::kBeginMs + 500 - sinceSaid.elapsed())));
        QCOMPARE(refused, givenBack);
        QCOMPARE(finished.count(), ended);
    }

    // Whatever comes of the daemon or the peer at its address, every text of
    // every spot is heard once, from one voice or the other; the window
    // answers; the speaker goes at once; and a daemon started once the peer
    // has gone is found when Voice is turned on. The rows with a peer at the
    // address are a function of their own, so that neither comes near the
    // test framework's limit on one function's time on a busy machine.
    void everyTextIsHeardWhateverTheDaemonDoes_data()
    {
        addEveryTextColumns();
        const SpeechPeer::Kind none = SpeechPeer::Silent;
        QTest::newRow("daemon killed mid-run")
            << AtTheAddress::Daemon << none << false << Then::DaemonKilled << 3 << false << 6 << 0 << 0 << 0 << false;
        // The look is due 10 s after the last at the latest: the fifth spot
        // comes 12 s after the restart.
        QTest::newRow("daemon restarted")
            << AtTheAddress::Daemon << none << false << Then::DaemonRestarted << 5 << false << -1 << -1 << 0 << 0
            << true;
        QTest::newRow("daemon started after the program, then Voice turned on")
            << AtTheAddress::Nobody << none << false << Then::DaemonStartedThenVoiceOn << 1 << false << 0 << 2 << 0
            << 0 << true;
        // The daemon takes the first text's command and answers nothing: the
        // built-in voice says every text, and the daemon, left before it asked
        // for the words, drops the text unspoken once it runs again.
        QTest::newRow("whole daemon stopped, then a burst of spots")
            << AtTheAddress::Daemon << none << false << Then::DaemonStopped << 3 << true << 6 << 1 << 0 << 0
            << false;
        // Killed before it has read what it was sent.
        QTest::newRow("whole daemon stopped, then killed with a text taken")
            << AtTheAddress::Daemon << none << false << Then::DaemonStoppedThenKilled << 1 << false << 2 << -1 << -1
            << 0 << false;
        // The daemon speaks "Spotted", then takes the callsign and never
        // begins it, nor answers its cancel: the built-in voice says it within
        // seconds, with no further spot, and the next spot without trying the
        // daemon.
        QTest::newRow("the module hangs after the first text")
            << AtTheAddress::Daemon << none << false << Then::ModuleHangsAfterTheFirstText << 2 << false << 3 << 2
            << 1 << 0 << false;
        // The daemon holds each text behind the other program's and answers
        // its cancel at once: each is offered to the daemon and heard from
        // the built-in voice, until the other program has done, and then
        // from the daemon.
        QTest::newRow("another program reads a long message")
            << AtTheAddress::Daemon << none << false << Then::AnotherProgramReadsALongMessage << 3 << false << 4 << 6
            << 4 << 0 << true;
    }

    void everyTextIsHeardWhateverTheDaemonDoes() { everyTextIsHeard(); }

    void everyTextIsHeardWhateverAPeerAtTheAddressDoes_data()
    {
        addEveryTextColumns();
        QTest::newRow("a peer that closes as it takes the client's name")
            << AtTheAddress::Peer << SpeechPeer::DiesAtClientName << false << Then::VoiceOffAndOn << 1 << false << 2
            << 0 << 0 << 0 << false;
        QTest::newRow("a silent peer at a TCP address")
            << AtTheAddress::Peer << SpeechPeer::Silent << true << Then::VoiceOffAndOn << 1 << false << 2 << 0 << 0
            << 0 << false;
        QTest::newRow("a garbage peer at a TCP address")
            << AtTheAddress::Peer << SpeechPeer::Garbage << true << Then::VoiceOffAndOn << 1 << false << 2 << 0 << 0
            << 0 << false;
        // Flooding, it reads no more of what it is sent.
        QTest::newRow("a peer that floods one endless line")
            << AtTheAddress::Peer << SpeechPeer::FloodsALine << false << Then::VoiceOffAndOn << 1 << false << 2 << 1
            << 0 << 0 << false;
        QTest::newRow("a peer that floods events")
            << AtTheAddress::Peer << SpeechPeer::FloodsEvents << false << Then::VoiceOffAndOn << 1 << false << 2 << 1
            << 0 << 0 << false;
        // It answers the cancel at once, as a daemon busy with another
        // program's speech does: every text waits on it, and is cancelled
        // there once.
        QTest::newRow("a peer that never begins a text, yet answers its cancel")
            << AtTheAddress::Peer << SpeechPeer::NeverBegins << false << Then::VoiceOffAndOn << 2 << true << 4 << 4
            << 4 << 0 << false;
        // A text the daemon was speaking when it went is cut off, not said again.
        QTest::newRow("a peer that begins a text, then closes")
            << AtTheAddress::Peer << SpeechPeer::BeginsThenDies << false << Then::VoiceOffAndOn << 1 << false << 1
            << 1 << 0 << 1 << false;
        QTest::newRow("a peer that begins a text and never ends it")
            << AtTheAddress::Peer << SpeechPeer::BeginsNeverEnds << false << Then::VoiceOffAndOn << 1 << false << 1
            << 1 << 1 << 1 << false;
        // It numbers the text only once the built-in voice has said it: told
        // to cancel it, it never speaks it.
        QTest::newRow("a peer that stalls after its reply to a text")
            << AtTheAddress::Peer << SpeechPeer::StallsAfterItsReplyToAText << false << Then::VoiceOffAndOn << 1
            << false << 2 << 1 << 1 << 0 << false;
        // Its reply comes once the built-in voice has the text: it is never
        // sent the words.
        QTest::newRow("a peer that holds its reply to a text past the begin deadline")
            << AtTheAddress::Peer << SpeechPeer::HoldsItsReplyToAText << false << Then::VoiceOffAndOn << 1 << false
            << 2 << 1 << 0 << 0 << false;
        // The cancel of the first text is told once the second has been
        // numbered: the second is the daemon's still.
        QTest::newRow("a peer that tells a cancel late")
            << AtTheAddress::Peer << SpeechPeer::TellsACancelLate << false << Then::VoiceOffAndOn << 1 << false << 1
            << 2 << 1 << 0 << false;
        QTest::newRow("a daemon come during a look at a silent peer, then Voice turned on")
            << AtTheAddress::Peer << SpeechPeer::Silent << true << Then::DaemonStartedDuringALook << 1 << false << 0
            << 2 << 0 << 0 << true;
    }

    void everyTextIsHeardWhateverAPeerAtTheAddressDoes() { everyTextIsHeard(); }

private:
    static void addEveryTextColumns()
    {
        QTest::addColumn<AtTheAddress>("atTheAddress");
        QTest::addColumn<SpeechPeer::Kind>("peerKind");
        QTest::addColumn<bool>("peerOverTcp");
        QTest::addColumn<Then>("then");
        QTest::addColumn<int>("spots");
        QTest::addColumn<bool>("inABurst");
        QTest::addColumn<int>("builtInTexts"); // -1: any
        QTest::addColumn<int>("textsTaken"); // by the daemon or peer during the spots; -1: any
        QTest::addColumn<int>("cancels"); // of the texts the daemon or peer took; -1: any
        QTest::addColumn<int>("cutOff"); // texts the daemon began and never ended
        QTest::addColumn<bool>("daemonSaysTheLast");
    }

    // What both tables above check, row by row.
    void everyTextIsHeard()
    {
        QFETCH(AtTheAddress, atTheAddress);
        QFETCH(SpeechPeer::Kind, peerKind);
        QFETCH(bool, peerOverTcp);
        QFETCH(Then, then);
        QFETCH(int, spots);
        QFETCH(bool, inABurst);
        QFETCH(int, builtInTexts);
        QFETCH(int, textsTaken);
        QFETCH(int, cancels);
        QFETCH(int, cutOff);
        QFETCH(bool, daemonSaysTheLast);

        const bool floods = atTheAddress == AtTheAddress::Peer
            && (peerKind == SpeechPeer::FloodsALine || peerKind == SpeechPeer::FloodsEvents);
        PrivateSpeechDaemon daemon;
        SpeechPeer peer;
        AnotherSpeechProgram anotherProgram;
        switch (atTheAddress) {
        case AtTheAddress::Daemon:
            QVERIFY(daemon.start());
            break;
        case AtTheAddress::Nobody:
            daemon.pointTheProgramHere();
            break;
        case AtTheAddress::Peer:
            if (then == Then::DaemonStartedDuringALook)
                QVERIFY(daemon.start());
            QVERIFY(peer.start(peerKind, peerOverTcp));
            break;
        }
        QTcpServer nodeServer;
        QTcpSocket *node = consoleOnScreen(nodeServer);
        QVERIFY(node);
        platform::Speaker *speaker = &platform::speaker();
        QSignalSpy spoken(speaker, &platform::Speaker::finished);
        QSignalSpy builtInVoicePlays(speaker, &platform::Speaker::playing);
        if (atTheAddress == AtTheAddress::Daemon) {
            QVERIFY(daemonAnswers());
            node->write(spotLine("K1ABC"));
            QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 20000);
            QCOMPARE(builtInVoicePlays.count(), 0);
        }

        // The event loop is watched from here on, while the test itself waits
        // for nothing but the program.
        StallProbe stalls;
        bool moduleHung = false;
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
            QVERIFY(daemonAnswers());
            break;
        case Then::DaemonStopped:
        case Then::DaemonStoppedThenKilled:
            QVERIFY(daemon.hangDaemon(30000));
            stalls.start();
            break;
        case Then::ModuleHangsAfterTheFirstText:
            QVERIFY(daemon.readyToHangModule(30000));
            stalls.start();
            // At once, before the program has written the callsign's command.
            connect(speaker, &platform::Speaker::finished, &nodeServer, [&daemon, &moduleHung] {
                if (!std::exchange(moduleHung, true))
                    QVERIFY(daemon.hangNow());
            });
            break;
        case Then::AnotherProgramReadsALongMessage:
            QVERIFY(anotherProgram.startReading(daemon.socketPath()));
            stalls.start();
            break;
        case Then::VoiceOffAndOn:
            stalls.start();
            turnVoiceOffAndOn();
            // A peer that takes texts has the first.
            if (SpeechPeer::takesTexts(peerKind))
                QVERIFY(daemonAnswers());
            // One that holds its reply sends it once the program has given up on the text.
            connect(dispatcher(), &platform::DispatcherSpeaker::refused, &nodeServer, [&peer] { peer.releaseReplies(); });
            break;
        case Then::DaemonStartedDuringALook:
            stalls.start();
            turnVoiceOffAndOn();
            // The look at the silent peer takes a second; the daemon comes,
            // and the user turns Voice on, before it has ended.
            daemon.pointTheProgramHere();
            turnVoiceOffAndOn();
            QVERIFY(daemonAnswers());
            break;
        }
        spoken.clear();
        builtInVoicePlays.clear();
        // Whichever is at the address, the daemon or the peer.
        const auto begunThere = [&] { return daemon.begun() + peer.begun(); };
        const auto receivedThere = [&](const QByteArray &command) {
            return daemon.received(command) + peer.received(command);
        };
        const int begunBefore = begunThere();
        const int cancelsBefore = receivedThere("CANCEL SELF");
        const int takenBefore = receivedThere("SPEAK");
        const int goodbyesBefore = daemon.received("QUIT");

        // All at once, or one every 3 s, each once the one before has been heard.
        const auto send = [node](int spot) { node->write(spotLine(("K" + QByteArray::number(spot) + "ABC").constData())); };
        int lastSpotBuiltIn = 0;
        int begunBeforeTheLastSpot = 0;
        QElapsedTimer sinceTheFirstSpot;
        sinceTheFirstSpot.start();
        qint64 firstBuiltInMs = -1;
        connect(speaker, &platform::Speaker::playing, &nodeServer, [&] {
            if (firstBuiltInMs < 0)
                firstBuiltInMs = sinceTheFirstSpot.elapsed();
        });
        if (inABurst) {
            for (int spot = 1; spot <= spots; ++spot)
                send(spot);
            QTRY_VERIFY_WITH_TIMEOUT(builtInVoicePlays.count() >= builtInTexts, 30000);
        }
        if (then == Then::DaemonStoppedThenKilled) {
            // Killed once the text has gone to the daemon, well before its reply is due.
            send(1);
            QTRY_VERIFY(!dispatcher()->isAnswering());
            QTest::qWait(200);
            daemon.kill();
        }
        for (int spot = 1; !inABurst && spot <= spots; ++spot) {
            QElapsedTimer period;
            period.start();
            const int builtInBefore = int(builtInVoicePlays.count());
            begunBeforeTheLastSpot = begunThere();
            // The other program has read all along, and stops before the last spot.
            if (then == Then::AnotherProgramReadsALongMessage && spot == spots) {
                QVERIFY(anotherProgram.isReading());
                QVERIFY(anotherProgram.stopReading());
            }
            if (then != Then::DaemonStoppedThenKilled)
                send(spot);
            QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2 * spot - cutOff, 20000);
            lastSpotBuiltIn = int(builtInVoicePlays.count()) - builtInBefore;
            if (spot < spots)
                QTest::qWait(int(qMax<qint64>(0, 3000 - period.elapsed())));
        }
        const qint64 commandDelayMs = commandDelay(*node, 200);
        const qint64 longestStallMs = stalls.longestMilliseconds();
        const int builtIn = int(builtInVoicePlays.count());
        peer.waitUntilAwake();
        // The daemon's log may tell of a begin a moment after the program has
        // heard of it; the verdict on the counts comes below.
        const auto begunSince = [&] { return begunThere() - begunBefore; };
        static_cast<void>(QTest::qWaitFor([&] { return builtIn + begunSince() >= 2 * spots; }, 3000));
        int begun = begunSince();
        // A daemon held up reads what it was sent once it runs again, up to
        // the program's goodbye: a whole daemon stopped would yet speak a text
        // it was not told to cancel. A hung module, once it runs, may begin
        // the text it was told to cancel and stop it at once, unheard.
        if (then == Then::DaemonStopped || then == Then::ModuleHangsAfterTheFirstText) {
            daemon.resume();
            QTRY_VERIFY_WITH_TIMEOUT(daemon.received("QUIT") > goodbyesBefore, 10000);
            if (then == Then::DaemonStopped)
                begun = begunSince();
        }
        const int cancelled = receivedThere("CANCEL SELF") - cancelsBefore;
        const int taken = receivedThere("SPEAK") - takenBefore;
        qInfo("%d texts: %d from the built-in voice, the first %lld ms after the first spot; %d taken by the daemon, "
              "%d begun, %d cancels; command %lld ms, longest stall %lld ms",
              2 * spots, builtIn, firstBuiltInMs, taken, begun, cancelled, commandDelayMs, longestStallMs);
        QVERIFY2(commandDelayMs >= 0 && commandDelayMs < 1000, qPrintable(QString::number(commandDelayMs)));
        // Nothing waits on the daemon: a wait on the window's thread would show here.
        QVERIFY2(longestStallMs < 500, qPrintable(QString::number(longestStallMs)));
        // None lost, none said twice, none from both voices.
        QCOMPARE(builtIn + begun, 2 * spots);
        if (builtInTexts >= 0)
            QCOMPARE(builtIn, builtInTexts);
        if (textsTaken >= 0)
            QCOMPARE(taken, textsTaken);
        // No words of a text the program has given up on reach the peer.
        if (peerKind == SpeechPeer::HoldsItsReplyToAText)
            QCOMPARE(peer.wholeTexts(), 0);
        // Each text passed by is cancelled there, once.
        if (cancels >= 0)
            QCOMPARE(cancelled, cancels);
        if (daemonSaysTheLast) {
            QCOMPARE(begunThere() - begunBeforeTheLastSpot, 2);
            QCOMPARE(lastSpotBuiltIn, 0);
        }
        // What a flood cost: the client reads a few KiB and closes.
        const QList<qint64> flooded = peer.flooded();
        QCOMPARE(!flooded.isEmpty(), floods);
        for (const qint64 bytes : flooded) {
            qInfo("the peer got %lld bytes out before the program closed the connection", bytes);
            QVERIFY2(bytes < 4 << 20, qPrintable(QString::number(bytes)));
        }

        // The peer gone and a daemon started, the program finds it once Voice is on.
        peer.stop();
        daemon.stop();
        // The program has seen the daemon go: no connection is left.
        QTRY_VERIFY(dispatcher()->findChildren<platform::SsipClient *>().isEmpty());
        QVERIFY(daemon.start());
        turnVoiceOffAndOn();
        QVERIFY(daemonAnswers());
        spoken.clear();
        builtInVoicePlays.clear();
        const int begunBeforeTheLast = daemon.begun();
        send(spots + 1);
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 20000);
        QCOMPARE(builtInVoicePlays.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(daemon.begun() - begunBeforeTheLast, 2, 3000);

        // Going waits on nothing: the time it takes, less any wait for a processor.
        const qint64 waitBefore = StallProbe::processorWaitNanoseconds();
        QElapsedTimer deleting;
        deleting.start();
        delete speaker;
        const qint64 deletingMs = deleting.elapsed() - (StallProbe::processorWaitNanoseconds() - waitBefore) / 1000000;
        QVERIFY2(deletingMs < 500, qPrintable(QString::number(deletingMs)));
    }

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

    // As a user does.
    static void turnVoiceOffAndOn()
    {
        platform::CheckBox *voice = Talvorek::instance()->VoiceBtn;
        QTest::mouseClick(voice, Qt::LeftButton);
        QTest::mouseClick(voice, Qt::LeftButton);
    }

    PrivateSoundServer m_sound;
    std::unique_ptr<FreshRun> m_run;
};

QTEST_MAIN(SpeechDispatcherTest)
#include "tst_speechdispatcher.moc"
