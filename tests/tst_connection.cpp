/*
 * Drives the singleton console against a QTcpServer that plays the node on the loopback. Timers
 * are held, so each test fires them by hand. init gives each test a fresh run, an opened store, a
 * recording speaker and a listening node, and cleanup destroys them; the console instance itself
 * is the same in every test. Most tests go through pressConnect, which waits for the node's
 * pending connection and then for a new slide sound. They then write bytes as the node and check
 * the pane, beeps, sounds, speech and the connect controls.
 */
#include "console/ConsoleSettings.h"
#include "console/PaneLineBreak.h"
#include "console/SpokenCallsign.h"
#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "platform/BevelButton.h"
#include "platform/BusyWheel.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/TcpSocket.h"
#include "platform/TextArea.h"
#include "platform/Timer.h"
#include "settings/PreferencesWindow.h"
#include "support/FreshRun.h"
#include "support/LoopbackNode.h"
#include "support/RecordingSpeaker.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBlock>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>

#include <memory>

namespace {

const QString kCallsign = QStringLiteral("N0CALL");
const QString kSlide = QStringLiteral("Slide.aiff");
const QString kFrog = QStringLiteral("Frog.aif");

// A spot line as a DX-Spider node sends it with beeps on: the DX callsign in
// columns 27 to 38, two BELs, CR LF.
QByteArray spotLine(const QString &dxCallsign)
{
    // An arg width of -13 left-aligns the callsign in 13 columns, so K1ABC and K12ABC both leave
    // "cw" at the same column.
    return QStringLiteral("DX de N0TEST:    14025.0  %1cw test                        0523Z")
               .arg(dxCallsign, -13)
               .toLatin1()
        + "\a\a\r\n";
}

// How the pane shows text that ends without a line end.
QString shownInPane(QByteArray bytes)
{
    // Mirrors the pane's rendering: BELs vanish, and CR LF and a lone CR each become one newline.
    // A partial line can then be compared with the pane's tail.
    bytes.replace('\a', QByteArray());
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    return QString::fromUtf8(bytes);
}

// Keeps socket() from finding a free descriptor while it lives.
class NoFreeDescriptors
{
public:
    NoFreeDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &m_kept);
        // fcntl returns -1 on a descriptor that is not open, so this stops at the lowest free one.
        int lowestFree = 0;
        while (fcntl(lowestFree, F_GETFD) != -1)
            ++lowestFree;
        rlimit none = m_kept;
        // With the soft limit at the lowest free descriptor, any new descriptor would have to be
        // at or above the limit, so socket() fails. The hard limit is untouched, which lets the
        // destructor raise the soft one back.
        none.rlim_cur = rlim_t(lowestFree);
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &m_kept); }

private:
    rlimit m_kept;
};

// One value per row of failuresShowTheirStatusLine_data; the switch in that test brings each one
// about.
enum class Failure {
    DroppedByNode,
    UnknownHost,
    NoSocket,
    LineIntoNothing,
    Refused,
    PortOutOfRange,
    TimeOut,
    Disconnection
};

}

// Lets QFETCH and addColumn carry Failure in the data table.
Q_DECLARE_METATYPE(Failure)

// The console against a node on the loopback: log-in, set-up and log-off,
// failures as status lines, spots, pausing, and the connection's state.
class ConnectionTest : public QObject
{
    Q_OBJECT
private slots:
    // The console's timers (the set-up and log-off seconds, the connect
    // time-out, the speech watchdog) go off only when a test fires them,
    // however long its steps take on a busy machine.
    void initTestCase() { platform::Timer::holdCountdownsForTests(); }

    void init()
    {
        m_run = std::make_unique<FreshRun>();
        FreshRun::openStore();
        m_speaker = std::make_unique<RecordingSpeaker>();
        m_node = std::make_unique<QTcpServer>();
        m_console = Talvorek::instance();
        gCallsign = kCallsign;
        // Every test starts with the node already listening, before anything presses Connect.
        QVERIFY(listenAsTheNode(*m_node));
    }

    void cleanup()
    {
        // Resetting the node here closes any connection a test left open.
        m_run.reset();
        m_node.reset();
        m_speaker.reset();
    }

    void logsInSetsUpAndLogsOff_data()
    {
        QTest::addColumn<bool>("arCluster");
        QTest::addColumn<QByteArray>("setUp");

        QTest::newRow("AR-Cluster") << true << QByteArray("set/beep\r\n");
        QTest::newRow("DX-Spider") << false << QByteArray("set/beep\r\nset/noecho\r\n");
    }

    void logsInSetsUpAndLogsOff()
    {
        QFETCH(bool, arCluster);
        QFETCH(QByteArray, setUp);
        // gARtype chooses which set-up lines the console sends when Timer1 fires.
        gARtype = arCluster;

        QTcpSocket *node = pressConnect();
        QVERIFY(node);
        // The login is the callsign alone, on its own CR LF line.
        QVERIFY(receives(node, "N0CALL\r\n"));
        QCOMPARE(m_console->ConnectToolBarItem->text(), QStringLiteral("Disconnect"));
        QVERIFY(m_console->HotButton[0]->isEnabled() && !m_console->SetupBtn->isEnabled());
        QCOMPARE(m_run->desktop.soundsPlayed, QStringList(kSlide));

        // The set-up waits one second after login; the held timer is fired instead of waited on.
        QCOMPARE(m_console->Timer1->period(), 1000);
        m_console->Timer1->fire();
        // The busy wheel shows while the set-up is going out and hides once it has been sent.
        QVERIFY(!m_console->ChasingArrows1->isHidden());
        QVERIFY(receives(node, setUp));
        QTRY_VERIFY(m_console->ChasingArrows1->isHidden()); // sent

        m_console->ConnectBtn->click();
        QCOMPARE(m_console->ConnectBtn->text(), QStringLiteral("Connect"));
        // Disconnect sends the beep-off and BYE lines, then keeps the socket open until Timer2
        // fires, so the node can read them.
        QVERIFY(receives(node, "set/nobeep\r\nBYE\r\n"));
        QVERIFY(node->state() == QAbstractSocket::ConnectedState); // for one second more
        QCOMPARE(m_console->Timer2->period(), 1000);
        m_console->Timer2->fire();

        QTRY_VERIFY(node->state() == QAbstractSocket::UnconnectedState);
        // After the close the node has received nothing beyond those two lines.
        QCOMPARE(node->readAll(), QByteArray());
        QCOMPARE(pane(), " *** DISCONNECTED BY N0CALL ***\n");
        QCOMPARE(m_console->ConnectToolBarItem->text(), QStringLiteral("Connect"));
        QVERIFY(!m_console->HotButton[0]->isEnabled() && m_console->SetupBtn->isEnabled());
        // A slide sound at login and a frog sound at log-off, in that order.
        QCOMPARE(m_run->desktop.soundsPlayed, QStringList({kSlide, kFrog}));
    }

    // An earlier build or a hand edit left a line break in the stored
    // callsign; the node must not take its second line for a command.
    void aStoredLineBreakLogsInAsABlank()
    {
        // The stored callsign holds a CR LF followed by a second word.
        Prefs::SetStringValue(QStringLiteral("Callsign"), QStringLiteral("G4A\r\nBYE"), false);
        ConsoleSettings::load();
        gAddress = QStringLiteral("127.0.0.1");
        // After load, the console is pointed back at this test's node, which init set listening.
        gPort = m_node->serverPort();

        QTcpSocket *node = pressConnect();
        QVERIFY(node);
        // The CR LF becomes a single blank, and the whole callsign goes out as one line.
        QVERIFY(receives(node, "G4A BYE\r\n"));
    }

    void failuresShowTheirStatusLine_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("line"); // %1: the node's port
        QTest::addColumn<bool>("frog");

        QTest::newRow("102 dropped by the node")
            << Failure::DroppedByNode << " *** Connection dropped by 127.0.0.1 Port:%1 ***" << true;
        QTest::newRow("103 unknown host")
            << Failure::UnknownHost << " *** Domain not found: no-such-node.invalid Port:%1 ***" << true;
        QTest::newRow("100 no socket to be had") << Failure::NoSocket << " *** NETWORK DRIVER PROBLEM ***" << true;
        QTest::newRow("106 a line into nothing") << Failure::LineIntoNothing << " *** INVALID STATE ERROR ***"
                                                 << true;
        QTest::newRow("102 refused") << Failure::Refused << " *** Connection dropped by 127.0.0.1 Port:%1 ***"
                                     << true;
        QTest::newRow("102 a port out of range")
            << Failure::PortOutOfRange << " *** Connection dropped by 127.0.0.1 Port:%1 ***" << true;
        QTest::newRow("time-out") << Failure::TimeOut << " *** Timeout trying to connect to 127.0.0.1 Port:%1 ***"
                                  << true;
        QTest::newRow("disconnection") << Failure::Disconnection << " *** DISCONNECTED BY N0CALL ***" << true;
    }

    void failuresShowTheirStatusLine()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, line);
        QFETCH(bool, frog);
        // This is set before the expected line is built, so the status line shows the port exactly
        // as given, 70000.
        if (failure == Failure::PortOutOfRange)
            gPort = 70000;
        const QString expected = QString(line).replace("%1", QString::number(gPort)) + '\n';

        switch (failure) {
        case Failure::DroppedByNode: {
            QTcpSocket *node = pressConnect();
            QVERIFY(node);
            // The node closes first, so the console sees a close from the far end.
            node->disconnectFromHost();
            break;
        }
        case Failure::UnknownHost:
            gAddress = QStringLiteral("no-such-node.invalid");
            m_console->ConnectBtn->click();
            break;
        case Failure::NoSocket: {
            // The limit applies only during the click and is restored before the checks.
            const NoFreeDescriptors none;
            m_console->ConnectBtn->click();
            break;
        }
        case Failure::LineIntoNothing:
            // Sending a line with no connection at all.
            m_console->sendCommand(QStringLiteral("SH/DX"));
            break;
        case Failure::Refused:
            // Nothing listens on the port any more, so the loopback connection is refused.
            m_node->close();
            m_console->ConnectBtn->click();
            break;
        case Failure::PortOutOfRange:
            m_console->ConnectBtn->click();
            break;
        case Failure::TimeOut:
            m_console->ConnectBtn->click();
            // The time-out is fired before the event loop runs, so it ends the attempt before the
            // loopback connection can complete.
            m_console->ConnectTimer->fire();
            break;
        case Failure::Disconnection:
            QVERIFY(pressConnect());
            m_console->ConnectBtn->click();
            // The log-off second is skipped, so the status line comes from the console's own
            // close.
            m_console->Timer2->fire();
            break;
        }

        // Several failures surface only through the event loop, such as the host lookup and the
        // refusal, so the check retries.
        QTRY_COMPARE(pane(), expected);
        QVERIFY(m_console->ChasingArrows1->isHidden());
        QCOMPARE(m_console->ConnectBtn->text(), QStringLiteral("Connect"));
        QCOMPARE(m_console->ConnectToolBarItem->text(), QStringLiteral("Connect"));
        // Every row expects the frog sound; the column keeps the rule visible per row.
        QCOMPARE(m_run->desktop.soundsPlayed.contains(kFrog), frog);
        // No failure leaves the connect time-out or the set-up timer armed.
        QVERIFY(!m_console->ConnectTimer->isArmed() && !m_console->Timer1->isArmed());
    }

    void aSpotCutAtAnyByteIsAnnouncedOnce()
    {
        m_console->BellBtn->setValue(true);
        m_console->VoiceBtn->setValue(true);
        m_console->PhoneticBtn->setValue(false);
        QTcpSocket *node = pressConnect();
        QVERIFY(node);

        // Tries every split point from 1 to length-1. Each round uses its own callsign (K1ABC,
        // K2ABC, ...), so LastSpot and the speech prove that this round's spot was the one seen.
        const qsizetype length = spotLine(QStringLiteral("K1ABC")).size();
        for (qsizetype cut = 1; cut < length; ++cut) {
            const QString callsign = QStringLiteral("K%1ABC").arg(cut);
            const QByteArray spot = spotLine(callsign);
            const int beeps = m_run->desktop.beeps;
            const qsizetype said = m_speaker->said.size();
            const QByteArray cutMessage = "cut after byte " + QByteArray::number(cut);

            node->write(spot.first(cut));
            // The first part must reach the pane before the rest is written. That makes the two
            // parts arrive in separate reads instead of being merged by the kernel.
            QTRY_VERIFY2(pane().endsWith(shownInPane(spot.first(cut))), cutMessage); // read on its own
            node->write(spot.sliced(cut));

            // Exactly one beep per spot wherever it was cut; two would mean each half was taken as
            // a spot.
            QTRY_COMPARE(m_run->desktop.beeps, beeps + 1);
            QVERIFY2(pane().endsWith(shownInPane(spot)), cutMessage);
            QCOMPARE(m_console->LastSpot->text(), callsign);
            // The speaker says "Spotted" and holds the callsign until that utterance finishes. The
            // two finish calls let both utterances end, so the next round starts with the speaker
            // idle.
            QCOMPARE(m_speaker->said.mid(said), QStringList("Spotted"));
            m_speaker->finish();
            m_speaker->finish();
            QCOMPARE(m_speaker->said.mid(said),
                     QStringList({"Spotted", SpokenCallsign::letterByLetter(callsign)}));
        }
    }

    void enteringThePanePausesAndLeavingPassesTheBacklog()
    {
        QTcpSocket *node = pressConnect();
        QVERIFY(node);
        // Entering the pane pauses reading, which the Locked label shows.
        emit m_console->EditField1->mouseEnter();
        QVERIFY(!m_console->Locked->isHidden());

        // More than the kernel's buffers hold while nobody reads, in lines as
        // long as a pane line may be.
        const QByteArray filler(kLongestPaneLine - 6, 'x');
        QByteArray backlog;
        // Each line is a right-aligned five-digit number, a space and the filler, exactly
        // kLongestPaneLine characters before CR LF, 32000 lines in all.
        for (int i = 0; i < 32000; ++i)
            backlog += QByteArray::number(i).rightJustified(5) + ' ' + filler + "\r\n";
        QSignalSpy arrived(m_console->TelnetSocket1, &platform::TcpSocket::dataAvailable);
        node->write(backlog);
        // Waits for the first data notice, then runs the loop a hundred times to give the console
        // every chance to read.
        QVERIFY(arrived.wait());
        for (int round = 0; round < 100; ++round)
            QCoreApplication::processEvents();
        // The pane stays empty and the bytes wait in the node's send buffer, so the pause stops
        // reading instead of buffering inside the console.
        QVERIFY(pane().isEmpty());
        QVERIFY(node->bytesToWrite() > 0); // waits with the node, not in the console

        emit m_console->EditField1->mouseExit();
        QVERIFY(m_console->Locked->isHidden());
        // The numbers start at 0, so 31999 is the last line.
        QTRY_COMPARE(lastLine(), "31999 " + QString::fromLatin1(filler));
        QCOMPARE(node->bytesToWrite(), 0);
        // Of the 32000 lines only 20000 blocks remain; the pane drops the older ones.
        QCOMPARE(m_console->EditField1->document()->blockCount(), 20000); // the pane's limit
    }

    void thePaneKeepsTheNewestLines_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("firstKept");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("spots"); // all announced, whether the pane keeps them or not

        QByteArray numbered;
        for (int i = 1; i <= 25000; ++i)
            numbered += "line " + QByteArray::number(i) + "\r\n";
        QTest::newRow("numbered lines") << numbered << "line 5002" << "line 25000" << 0;
        // A read holds far more line ends than the pane keeps lines.
        QTest::newRow("line ends after a spot")
            << spotLine(QStringLiteral("K1ABC")) + QByteArray("\r\n").repeated(128 * 1024) + "last\r\n" << ""
            << "last" << 1;
        // These are characters the text document treats as paragraph and frame boundaries, 20000
        // of each after a line. The pane still ends at its 20000-block limit with an empty first
        // block.
        QByteArray separators;
        for (const char *separator : {"\u2029", "\uFDD0", "\uFDD1"})
            separators += "line\r\n" + QByteArray(separator).repeated(20000);
        QTest::newRow("paragraph separators and frame marks") << separators + "last\r\n" << "" << "last" << 0;
    }

    void thePaneKeepsTheNewestLines()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, firstKept);
        QFETCH(QString, last);
        QFETCH(int, spots);
        m_console->BellBtn->setValue(true);
        QTcpSocket *node = pressConnect();
        QVERIFY(node);
        // A prompt with no line end goes first, so the data that follows begins by completing it.
        node->write("login: ");
        QTRY_COMPARE(pane(), "login: ");
        node->write(lines);

        QTRY_COMPARE(lastLine(), last);
        const QTextDocument *pane = m_console->EditField1->document();
        QCOMPARE(pane->blockCount(), 20000); // the newest lines and the empty one being written
        QCOMPARE(pane->firstBlock().text(), firstKept);
        // Spots are counted by beeps whether or not their line is still kept.
        QCOMPARE(m_run->desktop.beeps, spots);
    }

    void theMouseInAnInactiveWindowPausesNothing()
    {
        QTcpSocket *node = pressConnect();
        QVERIFY(node);
        QEvent deactivate(QEvent::WindowDeactivate);
        // An inactive window must not pause when the mouse enters the pane.
        QCoreApplication::sendEvent(m_console, &deactivate);

        emit m_console->EditField1->mouseEnter();
        QVERIFY(m_console->Locked->isHidden());
        node->write("WWV de W0ZZZ\r\n");
        QTRY_COMPARE(pane(), "WWV de W0ZZZ\n");

        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(m_console, &activate);
        // Once the window is active again, entering the pane pauses as usual.
        emit m_console->EditField1->mouseEnter();
        QVERIFY(!m_console->Locked->isHidden());
    }

    void theTimeOutAbandonsTheAttempt()
    {
        m_console->ConnectBtn->click();
        // The time-out is fired at once, before the loop can finish the connection.
        m_console->ConnectTimer->fire();

        // The node may have seen the attempt; it never sees a login.
        QTRY_VERIFY(m_node->hasPendingConnections());
        QTcpSocket *node = m_node->nextPendingConnection();
        // The console drops the half-made connection itself.
        QTRY_VERIFY(node->state() == QAbstractSocket::UnconnectedState);
        QCOMPARE(node->readAll(), QByteArray());
        QCOMPARE(m_console->ConnectBtn->text(), QStringLiteral("Connect"));
        QCOMPARE(m_console->ConnectToolBarItem->text(), QStringLiteral("Connect"));
        // No slide sound means the login never happened.
        QVERIFY(!m_run->desktop.soundsPlayed.contains(kSlide));
    }

    void connectingAgainStartsClean()
    {
        m_console->BellBtn->setValue(true);
        QTcpSocket *first = pressConnect();
        QVERIFY(first);
        const QByteArray spot = spotLine(QStringLiteral("K1ABC"));
        // Byte 30 lies inside the callsign's columns, so the first connection leaves half a spot
        // behind.
        const qsizetype cut = 30;
        first->write(spot.first(cut));
        first->disconnectFromHost();
        QTRY_COMPARE(m_console->ConnectBtn->text(), QStringLiteral("Connect"));

        QTcpSocket *second = pressConnect();
        QVERIFY(second);
        second->write(spot.sliced(cut));
        QTRY_VERIFY(pane().endsWith(shownInPane(spot.sliced(cut))));
        QCOMPARE(m_run->desktop.beeps, 0); // no spot made of two connections' halves
        // LastSpot stays empty because neither connection delivered a whole spot.
        QVERIFY(m_console->LastSpot->text().isEmpty());
    }

    void connectDuringTheLogOffSecondIsNotCutOffByIt()
    {
        QTcpSocket *first = pressConnect();
        QVERIFY(first);
        // Logging off arms the one-second timer before the socket is closed.
        m_console->ConnectBtn->click(); // log off
        QVERIFY(m_console->Timer2->isArmed());

        QTcpSocket *second = pressConnect();
        QVERIFY(second);
        // Connecting again disarms the log-off timer, so it cannot close the new connection.
        QVERIFY(!m_console->Timer2->isArmed());
        QTRY_VERIFY(first->state() == QAbstractSocket::UnconnectedState);
        QVERIFY(receives(second, "N0CALL\r\n"));
        second->write("Hello N0CALL\r\n");
        // The first connection's disconnect line comes first, followed by the new node's greeting.
        QTRY_COMPARE(pane(), " *** DISCONNECTED BY N0CALL ***\nHello N0CALL\n");
        QCOMPARE(m_console->ConnectBtn->text(), QStringLiteral("Disconnect"));
        QCOMPARE(m_console->ConnectToolBarItem->text(), QStringLiteral("Disconnect"));
    }

    void aQuickLogOffStopsTheSetUp()
    {
        QTcpSocket *node = pressConnect();
        QVERIFY(node);
        m_console->ConnectBtn->click();
        // Timer2 is fired straight after login, before Timer1 has sent the set-up.
        m_console->Timer2->fire();

        // The log-off disarms the set-up timer, so no set-up goes out after BYE.
        QVERIFY(!m_console->Timer1->isArmed());
        QTRY_VERIFY(node->state() == QAbstractSocket::UnconnectedState);
        QCOMPARE(pane(), " *** DISCONNECTED BY N0CALL ***\n");
    }

    void aLineSentWhileConnectingLeavesTheAttemptAlone()
    {
        m_console->ConnectBtn->click();
        m_console->sendCommand(QStringLiteral("SH/DX"));
        // The error event alone: with the event loop running, the loopback
        // connection would complete and its login's send complete hide the wheel.
        QCoreApplication::sendPostedEvents(m_console->TelnetSocket1, QEvent::MetaCall);

        // The failed send reports at once but leaves the attempt in progress.
        QCOMPARE(pane(), " *** INVALID STATE ERROR ***\n");
        QVERIFY(m_run->desktop.soundsPlayed.contains(kFrog));
        QVERIFY(!m_console->ChasingArrows1->isHidden()); // still connecting
        QCOMPARE(m_console->ConnectBtn->text(), QStringLiteral("Disconnect"));
        QTRY_VERIFY(m_node->hasPendingConnections());
        QTcpSocket *node = m_node->nextPendingConnection();
        // The attempt carries on and logs in despite the failed send.
        QVERIFY(receives(node, "N0CALL\r\n"));
        QCOMPARE(m_console->ConnectBtn->text(), QStringLiteral("Disconnect"));
        QCOMPARE(m_console->ConnectToolBarItem->text(), QStringLiteral("Disconnect"));
    }

    void everyLineEndAndPaddingANodeSends()
    {
        m_console->BellBtn->setValue(true);
        QTcpSocket *node = pressConnect();
        QVERIFY(node);
        const QByteArray spot = spotLine(QStringLiteral("K1ABC"));
        // "\n\r" and a lone "\r" each end one line here, and the NUL pad vanishes. chopped(1)
        // drops the spot's LF, so it ends with CR alone and still counts as a line.
        node->write(QByteArray("one\n\rtwo\r\0", 10) + spot.chopped(1)); // the spot ends with CR alone

        QTRY_COMPARE(m_run->desktop.beeps, 1);
        QCOMPARE(m_console->LastSpot->text(), QStringLiteral("K1ABC"));
        QCOMPARE(pane(), "one\ntwo\n" + shownInPane(spot));
    }

    void bellsBetweenCrAndLfBelongToTheSpotLine()
    {
        m_console->BellBtn->setValue(true);
        QTcpSocket *node = pressConnect();
        QVERIFY(node);
        // chopped(4) removes the two BELs and CR LF; the bells are then put back between CR and
        // LF.
        const QByteArray first = spotLine(QStringLiteral("K1ABC")).chopped(4) + "\r\a\a\n";
        node->write(first + spotLine(QStringLiteral("K2XYZ")));

        // Two beeps: the bells after the CR still belong to K1ABC's line, not to a line of their
        // own.
        QTRY_COMPARE(m_run->desktop.beeps, 2);
        QCOMPARE(m_console->LastSpot->text(), QStringLiteral("K2XYZ"));
        QCOMPARE(pane(), shownInPane(first + spotLine(QStringLiteral("K2XYZ"))));
    }

    void textWithNoLineEndFillsPaneLinesOfBoundedLength()
    {
        QTcpSocket *node = pressConnect();
        QVERIFY(node);
        node->write("login: ");
        QTRY_COMPARE(pane(), "login: ");
        const QString full(kLongestPaneLine, u'x');
        node->write(QByteArray(2 * kLongestPaneLine + 3, 'x'));

        // With k = kLongestPaneLine, 2k+3 x's after the 7-character prompt fill the first line
        // with k-7 x's and the second with k. That leaves 10 x's on the third line.
        const QString prompt = QStringLiteral("login: ") + full.sliced(7);
        QTRY_COMPARE(pane(), prompt + '\n' + full + "\nxxxxxxxxxx");
    }

    // A shortcut finds its item's state as the connection left it, whether
    // or not a menu has been opened since.
    void thePreferencesShortcutFollowsTheConnection()
    {
        m_console->show();
        m_console->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_console));
        QTcpSocket *node = pressConnect();
        QVERIFY(node);

        QTest::keyClick(m_console, Qt::Key_Comma, Qt::ControlModifier);
        // Ctrl+comma while connected neither opens the preferences nor beeps.
        QVERIFY(!preferencesShown());
        QCOMPARE(m_run->desktop.beeps, 0);

        // The second menu of the bar, checked to be Edit, is opened once so its items refresh.
        QMenu *edit = m_console->menuBar()->findChildren<QMenu *>().value(1);
        QCOMPARE(edit->title(), QStringLiteral("Edit"));
        edit->popup(m_console->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        edit->close();
        m_console->ConnectBtn->click();
        // Disconnecting after the menu has closed must still re-enable the shortcut.
        m_console->Timer2->fire();

        QTest::keyClick(m_console, Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(preferencesShown());
    }

private:
    // Presses Connect and returns the node's end once the console has logged in.
    QTcpSocket *pressConnect()
    {
        // Counts the slides so far, so a sound left over from an earlier connect is not taken for
        // this login.
        const qsizetype slides = m_run->desktop.soundsPlayed.count(kSlide);
        m_console->ConnectBtn->click();
        if (!QTest::qWaitFor([&] { return m_node->hasPendingConnections(); }))
            return nullptr;
        QTcpSocket *node = m_node->nextPendingConnection();
        if (!QTest::qWaitFor([&] { return m_run->desktop.soundsPlayed.count(kSlide) > slides; }))
            return nullptr;
        return node;
    }

    // Whether the node next receives exactly these bytes.
    static bool receives(QTcpSocket *node, const QByteArray &bytes)
    {
        QByteArray received;
        const bool whole = QTest::qWaitFor([&] {
            // Reads only what is still missing, so any bytes beyond the expected ones stay unread
            // for the next check.
            received += node->read(bytes.size() - received.size());
            return received.size() == bytes.size();
        });
        // A mismatch or a time-out is logged with both byte strings, so a failing test shows what
        // the node actually got.
        if (!whole || received != bytes)
            qWarning() << "node received" << received << "expected" << bytes;
        return received == bytes;
    }

    static bool preferencesShown()
    {
        const auto windows = QApplication::topLevelWidgets();
        return std::any_of(windows.cbegin(), windows.cend(), [](QWidget *window) {
            auto *preferences = qobject_cast<PreferencesWindow *>(window);
            // Only an open, visible PreferencesWindow counts; a hidden or closed one among the
            // top-level widgets does not.
            return preferences && preferences->isOpen() && preferences->isVisible();
        });
    }

    QString pane() const { return m_console->EditField1->toPlainText(); }

    QString lastLine() const
    {
        const QTextBlock last = m_console->EditField1->document()->lastBlock();
        // After a final line end the last block is empty, so the line before it is the last one
        // written.
        return last.text().isEmpty() ? last.previous().text() : last.text();
    }

    std::unique_ptr<FreshRun> m_run;
    std::unique_ptr<RecordingSpeaker> m_speaker;
    std::unique_ptr<QTcpServer> m_node;
    Talvorek *m_console = nullptr;
};

QTEST_MAIN(ConnectionTest)
#include "tst_connection.moc"
