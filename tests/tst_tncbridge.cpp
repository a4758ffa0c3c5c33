/*
 * Drives the console's serial TNC bridge end to end. A PseudoTerminal plays the serial line a
 * logging program writes to, and a loopback QTcpServer plays the node. FreshRun's desktop records
 * the messages, beeps and sounds the tests read, and init installs a PortList so the console sees
 * only the pseudo-terminal. Tests set the Serial and SerialName preferences, then let
 * Talvorek::instance or Initialise build, keep, replace or drop the TNCEmulator child.
 * connectToNode clicks Connect and finishes the login, so later bytes come from the test alone.
 * CrLineAssembler is checked directly and through the bridge, along with control filtering,
 * pausing, back-pressure and hang-ups.
 */
#include "console/PaneLineBreak.h"
#include "console/TNCEmulator.h"
#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "platform/BusyWheel.h"
#include "platform/PushButton.h"
#include "platform/SerialPorts.h"
#include "platform/TabPanel.h"
#include "platform/TcpSocket.h"
#include "platform/TextArea.h"
#include "platform/Timer.h"
#include "settings/PreferencesWindow.h"
#include "support/FreshRun.h"
#include "support/LoopbackPorts.h"
#include "support/PseudoTerminal.h"

#include <QApplication>
#include <QFile>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

namespace {

// connectToNode waits for this sound to have played before it fires the console's timer.
const QString kSlide = QStringLiteral("Slide.aiff");

// The port list handed to platform::setSerialPorts; listings counts calls to names(), so a test
// can tell whether the console asked for the list at all.
class PortList final : public platform::SerialPortList
{
public:
    QStringList names() const override
    {
        ++listings;
        return ports;
    }
    QStringList ports;
    // mutable because names() is const yet still has to count.
    mutable int listings = 0;
};

// Absent leaves the Serial preference unset; Off and On store false or true.
enum class Setting { Absent, Off, On };
// None means no TNCEmulator child exists; Open and NotOpen mean one exists and its isOpen reads
// true or false.
enum class Bridge { None, Open, NotOpen };

QByteArray spotLine(const QString &dxCallsign)
{
    // A width of -13 left-aligns the callsign in 13 columns; the two BELs before CR LF are what
    // the filtering test expects to see removed.
    return QStringLiteral("DX de N0TEST:    14025.0  %1cw test                        0523Z")
               .arg(dxCallsign, -13)
               .toLatin1()
        + "\a\a\r\n";
}

}

Q_DECLARE_METATYPE(Setting)
Q_DECLARE_METATYPE(Bridge)

// The serial TNC bridge over a real pseudo-terminal, with the console
// connected to a node on the loopback: lines both ways, how the console makes
// or drops the bridge, and the node's text held back for a slow line.
class TncBridgeTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A new FreshRun per test, with the store opened and Callsign set before anything builds
        // the console, because connectToNode expects N0CALL at login.
        m_run = std::make_unique<FreshRun>();
        FreshRun::openStore();
        Prefs::SetStringValue(QStringLiteral("Callsign"), QStringLiteral("N0CALL"), false);
        m_line = std::make_unique<PseudoTerminal>();
        QVERIFY(m_line->isOpen());
        m_ports.ports = QStringList{m_line->name()};
        // Counted from zero in each test, so portsListed reflects only that test's calls.
        m_ports.listings = 0;
        platform::setSerialPorts(&m_ports);
        m_node = std::make_unique<QTcpServer>();
        QVERIFY(listenOnLoopback(*m_node));
    }

    void cleanup()
    {
        m_run.reset();
        platform::setSerialPorts(nullptr);
        m_node.reset();
        m_line.reset();
    }

    void linesEndAtCr_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<qsizetype>("unfinished");

        const qsizetype longest = CrLineAssembler::kLongestLine;
        QTest::newRow("one line") << QList<QByteArray>{"SH/DX\r"} << QList<QByteArray>{"SH/DX"} << qsizetype(0);
        QTest::newRow("no CR yet") << QList<QByteArray>{"SH/"} << QList<QByteArray>{} << qsizetype(3);
        QTest::newRow("a line in parts") << QList<QByteArray>{"SH/", "D", "X\rW"} << QList<QByteArray>{"SH/DX"}
                                         << qsizetype(1);
        // Only CR ends a line, so the LF after it starts the next one: "A", then "\nB".
        QTest::newRow("LF after CR starts the next line")
            << QList<QByteArray>{"A\r\nB\r"} << QList<QByteArray>{"A", "\nB"} << qsizetype(0);
        QTest::newRow("empty lines") << QList<QByteArray>{"\r\r"} << QList<QByteArray>{"", ""} << qsizetype(0);
        QTest::newRow("blanks kept") << QList<QByteArray>{" a \r"} << QList<QByteArray>{" a "} << qsizetype(0);
        // Exactly kLongestLine bytes with no CR are still held, not emitted.
        QTest::newRow("the longest line waits for its CR")
            << QList<QByteArray>{QByteArray(longest, 'x')} << QList<QByteArray>{} << longest;
        QTest::newRow("the longest line ended")
            << QList<QByteArray>{QByteArray(longest, 'x'), "\r"} << QList<QByteArray>{QByteArray(longest, 'x')}
            << qsizetype(0);
        // The read that pushes the buffer past kLongestLine emits the first kLongestLine bytes as
        // a line and keeps the 2 extra.
        QTest::newRow("a longer line in pieces, read by read")
            << QList<QByteArray>{QByteArray(longest, 'x'), "yz"}
            << QList<QByteArray>{QByteArray(longest, 'x')} << qsizetype(2);
        // 2 * longest + 1 bytes and a CR become two full pieces of kLongestLine and then "x",
        // ended by the CR.
        QTest::newRow("a longer line in pieces, in one read")
            << QList<QByteArray>{QByteArray(2 * longest + 1, 'x') + "\r"}
            << QList<QByteArray>{QByteArray(longest, 'x'), QByteArray(longest, 'x'), "x"} << qsizetype(0);
    }

    void linesEndAtCr()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(qsizetype, unfinished);

        CrLineAssembler input;
        QList<QByteArray> taken;
        for (const QByteArray &read : reads)
            taken << input.take(read);
        QCOMPARE(taken, lines);
        QCOMPARE(input.unfinishedLength(), unfinished);
    }

    void initialiseMakesOrDropsTheBridge_data()
    {
        QTest::addColumn<QStringList>("ports"); // "pty": the pseudo-terminal
        QTest::addColumn<Setting>("serial");
        QTest::addColumn<QString>("serialName");
        QTest::addColumn<bool>("portInUse");
        QTest::addColumn<Bridge>("made");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<bool>("serialAfterwards"); // read with the default true: absent stays true
        QTest::addColumn<bool>("portsListed");

        const QStringList none;
        const QString missing = QStringLiteral("Your Previous Serial Port ttyUSB7 is no longer available");
        // An empty SerialName leaves two spaces where the name would stand.
        const QString noName = QStringLiteral("Your Previous Serial Port  is no longer available");
        const QString inUse = QStringLiteral("Sorry this Serial Port may be in use by another application.");

        // With no ports the Serial setting is never read, so it stays absent and reads back true
        // under the true default.
        QTest::newRow("no ports: Serial not even read")
            << none << Setting::Absent << "pty" << false << Bridge::None << none << 0 << true << true;
        QTest::newRow("no ports, Serial on") << none << Setting::On << "pty" << false << Bridge::None << none << 0
                                             << true << true;
        // With Serial off the console must not call names() at all, which the zero listings count
        // catches.
        QTest::newRow("Serial off: the slow port list is not asked for")
            << QStringList{"pty"} << Setting::Off << "pty" << false << Bridge::None << none << 0 << false << false;
        // With ports present, an absent Serial is read with default false, which stores it, so it
        // reads back false.
        QTest::newRow("Serial absent: stored off")
            << QStringList{"pty"} << Setting::Absent << "pty" << false << Bridge::None << none << 0 << false << true;
        QTest::newRow("name missing") << QStringList{"pty"} << Setting::On << "ttyUSB7" << false << Bridge::None
                                      << QStringList{missing} << 0 << true << true;
        QTest::newRow("name empty") << QStringList{"pty"} << Setting::On << "" << false << Bridge::None
                                    << QStringList{noName} << 0 << true << true;
        // Another QSerialPort holds the pty, so the bridge exists but is closed, and there is one
        // message and one beep.
        QTest::newRow("port in use") << QStringList{"pty"} << Setting::On << "pty" << true << Bridge::NotOpen
                                     << QStringList{inUse} << 1 << true << true;
        QTest::newRow("opened") << QStringList{"ttyS9", "pty"} << Setting::On << "pty" << false << Bridge::Open
                                << none << 0 << true << true;
    }

    void initialiseMakesOrDropsTheBridge()
    {
        QFETCH(QStringList, ports);
        QFETCH(Setting, serial);
        QFETCH(QString, serialName);
        QFETCH(bool, portInUse);
        QFETCH(Bridge, made);
        QFETCH(QStringList, messages);
        QFETCH(int, beeps);
        QFETCH(bool, serialAfterwards);
        QFETCH(bool, portsListed);

        // replaceInStrings rewrites every "pty" placeholder to the pseudo-terminal's real name.
        m_ports.ports = ports.replaceInStrings(QStringLiteral("pty"), m_line->name());
        if (serial != Setting::Absent)
            Prefs::SetBooleanValue(QStringLiteral("Serial"), serial == Setting::On, false);
        Prefs::SetStringValue(QStringLiteral("SerialName"), QString(serialName).replace("pty", m_line->name()),
                              false);
        // Declared outside the if, so that once opened it keeps the port busy until the test ends.
        QSerialPort otherApplication(m_line->name());
        if (portInUse)
            QVERIFY(otherApplication.open(QIODevice::ReadWrite));

        // Getting the console instance is the step whose effects the checks below read.
        m_console = Talvorek::instance();

        QCOMPARE(bridge() != nullptr, made != Bridge::None);
        if (bridge())
            QCOMPARE(bridge()->isOpen(), made == Bridge::Open);
        QCOMPARE(m_run->desktop.messages, messages);
        QCOMPARE(m_run->desktop.beeps, beeps);
        // The preferences window must be visible on tab 1 exactly when a message was shown.
        QCOMPARE(preferencesShownOnMisc(), !messages.isEmpty());
        // Read with its default (false), an absent setting is stored; unread, it stays absent.
        QCOMPARE(Prefs::GetBooleanValue(QStringLiteral("Serial"), true, false), serialAfterwards);
        QCOMPARE(m_ports.listings > 0, portsListed);
    }

    void initialiseAgainClosesKeepsOrReplacesTheBridge()
    {
        openBridge();
        TNCEmulator *first = bridge();
        QVERIFY(first && first->isOpen());

        // A missing port leaves the bridge as it was.
        Prefs::SetStringValue(QStringLiteral("SerialName"), QStringLiteral("ttyUSB7"), false);
        m_console->Initialise();
        QCOMPARE(bridge(), first);
        QVERIFY(first->isOpen());

        // The same port again: a new bridge, the old one closed, and the port
        // free for it.
        Prefs::SetStringValue(QStringLiteral("SerialName"), m_line->name(), false);
        m_console->Initialise();
        QVERIFY(bridge() && bridge()->isOpen());

        Prefs::SetBooleanValue(QStringLiteral("Serial"), false, false);
        m_console->Initialise();
        // Turning Serial off removes the bridge child altogether.
        QVERIFY(!bridge());
    }

    void linesTypedOnTheLineReachTheNode_data()
    {
        QTest::addColumn<QList<QByteArray>>("typed");
        QTest::addColumn<QByteArray>("sent");

        QTest::newRow("one line") << QList<QByteArray>{"SH/DX\r"} << QByteArray("SH/DX\r\n");
        QTest::newRow("a line in parts") << QList<QByteArray>{"SH/", "DX\r"} << QByteArray("SH/DX\r\n");
        QTest::newRow("LF after CR stays with the next line")
            << QList<QByteArray>{"A\r\nB\r"} << QByteArray("A\r\n\nB\r\n");
        QTest::newRow("the rest waits for its CR")
            << QList<QByteArray>{"A\rB", "C\r"} << QByteArray("A\r\nBC\r\n");
        QTest::newRow("an empty line") << QList<QByteArray>{"\r"} << QByteArray("\r\n");
        QTest::newRow("bytes beyond 7 bits go as they came") // a pty or a null-modem cable carries them
            << QList<QByteArray>{"\x80\xe9\xff\r"} << QByteArray("\x80\xe9\xff\r\n");
        // 1500 x's overflow the 1024-byte piece, so 1024 go out as a line; the other 476 join 548
        // y's to fill the next 1024, and the last 952 y's end at the CR.
        QTest::newRow("a line without CR goes in pieces")
            << QList<QByteArray>{QByteArray(1500, 'x'), QByteArray(1500, 'y') + "\r"}
            << QByteArray(1024, 'x') + "\r\n" + QByteArray(476, 'x') + QByteArray(548, 'y') + "\r\n"
                   + QByteArray(952, 'y') + "\r\n";
    }

    void linesTypedOnTheLineReachTheNode()
    {
        QFETCH(QList<QByteArray>, typed);
        QFETCH(QByteArray, sent);
        openBridge();
        QTcpSocket *node = connectToNode();
        QVERIFY(node);

        // A second assembler fed the same parts predicts how many bytes the bridge should still
        // hold after each one.
        CrLineAssembler waiting;
        for (const QByteArray &part : typed) {
            m_line->type(part);
            waiting.take(part);
            QVERIFY(bridgeHolds(waiting.unfinishedLength()));
        }
        QVERIFY(m_console->ChasingArrows1->isHidden());
        // receives reads exactly sent plus "END\r\n", so any extra or missing byte shows in the
        // comparison.
        m_line->type("END\r");
        QVERIFY(receives(node, sent + "END\r\n"));
        // Bridge traffic is not written into the console's pane.
        QVERIFY(pane().isEmpty());
    }

    void linesTypedWhileNotConnectedNeverReachTheNode()
    {
        openBridge();
        // Typed before any node is connected: both the whole line and the partial "SH/" are
        // dropped, so the node later sees only the next complete line.
        m_line->type("SH/DX\rSH/");

        QTcpSocket *node = connectToNode();
        QVERIFY(node);
        m_line->type("SH/WWV\r");
        QVERIFY(receives(node, "SH/WWV\r\n"));
    }

    void theNodesLinesReachTheLineWithoutControlCharacters_data()
    {
        QTest::addColumn<QList<QByteArray>>("sent"); // by the node, write by write
        QTest::addColumn<QByteArray>("copied");      // to the line

        QByteArray spotWithoutBel = spotLine(QStringLiteral("K1ABC"));
        // The expected copy is the same spot with its BELs removed.
        spotWithoutBel.replace('\a', QByteArray());
        QTest::newRow("a spot without its BELs, lines in parts")
            << QList<QByteArray>{spotLine(QStringLiteral("K1ABC")) + "WWV de W0ZZZ\r\nTo ALL", " de G4XYZ\r\n"}
            << spotWithoutBel + "WWV de W0ZZZ\r\nTo ALL de G4XYZ\r\n";
        QTest::newRow("XON, XOFF and other controls dropped, CR kept")
            << QList<QByteArray>{"To ALL\x13 de\x11 G4XYZ\x1b[2J\x7f\t\r\n"} << QByteArray("To ALL de G4XYZ[2J\r\n");
        QTest::newRow("beyond 7 bits a question mark") // U+00D3 is C3 93: on 7 bits, 43 13 is C XOFF
            << QList<QByteArray>{"73 de L\xc3\x93PEZ\r\n"} << QByteArray("73 de L?PEZ\r\n");
        // 30000 empty lines plus one more than the pane keeps, yet the line must receive all of
        // them.
        QTest::newRow("every line of a read holding more than the pane keeps")
            << QList<QByteArray>{QByteArray("\r\n").repeated(30000) + "last\r\n"}
            << QByteArray("\r\n").repeated(30000) + "last\r\n";
    }

    void theNodesLinesReachTheLineWithoutControlCharacters()
    {
        QFETCH(QList<QByteArray>, sent);
        QFETCH(QByteArray, copied);
        openBridge();
        QTcpSocket *node = connectToNode();
        QVERIFY(node);

        for (const QByteArray &part : sent)
            node->write(part);
        QVERIFY(lineReceives(copied));
    }

    void whilePausedTheNodeWaitsButTheLineStillSends()
    {
        openBridge();
        QTcpSocket *node = connectToNode();
        QVERIFY(node);
        // Emitting mouseEnter on the pane is what pauses the node's output here; mouseExit below
        // resumes it.
        emit m_console->EditField1->mouseEnter();

        node->write("WWV de W0ZZZ\r\n");
        m_line->type("SH/DX\r");
        QVERIFY(receives(node, "SH/DX\r\n"));
        // While paused, nothing of the node's line reaches the serial side, though the typed line
        // still went to the node.
        QVERIFY(m_line->takeReceived().isEmpty());

        emit m_console->EditField1->mouseExit();
        QVERIFY(lineReceives("WWV de W0ZZZ\r\n"));
    }

    void aSlowLineHoldsTheNodeAndLosesNothing()
    {
        openBridge();
        QTcpSocket *node = connectToNode();
        QVERIFY(node);

        const QByteArray output = manyLines();
        // The first dataAvailable on the console's TelnetSocket1 marks the start of the flood's
        // arrival.
        QSignalSpy arrived(m_console->TelnetSocket1, &platform::TcpSocket::dataAvailable);
        node->write(output);
        QVERIFY(arrived.wait());
        for (int round = 0; round < 100; ++round)
            QCoreApplication::processEvents();
        // After the loop has turned, the node still has unsent bytes, so the slow line held back
        // reading and the pressure reached TCP.
        QVERIFY(node->bytesToWrite() > 0); // waits with the node, not in the console
        QVERIFY(bridge()->bytesToWrite() < kFarBelowTheOutput);

        QByteArray received;
        qint64 mostWaiting = 0;
        // Drains the line for up to 60 s while tracking the largest backlog the bridge held, which
        // must stay under 1 MiB.
        QVERIFY(QTest::qWaitFor([&] {
            received += m_line->takeReceived();
            mostWaiting = qMax(mostWaiting, bridge()->bytesToWrite());
            return received.size() >= output.size();
        }, 60000));
        QCOMPARE(received, output);
        QVERIFY(mostWaiting < kFarBelowTheOutput);
        // The pane also ends with the node's last line.
        QTRY_COMPARE(lastLine(), lastOfManyLines());
    }

    void aLineThatHangsUpWhileIdleIsClosed()
    {
        openBridge();
        // hangUp closes the far side of the pseudo-terminal, which the bridge must notice while no
        // data is flowing.
        m_line->hangUp();
        QTRY_VERIFY(!bridge()->isOpen());
    }

    void aLostLineIsToldOnceAndTriedAgainAtConnect_data()
    {
        QTest::addColumn<bool>("lineBack");

        QTest::newRow("the line is back: the logging program reaches the node") << true;
        QTest::newRow("the line stays away: told again") << false;
    }

    void aLostLineIsToldOnceAndTriedAgainAtConnect()
    {
        QFETCH(bool, lineBack);
        // The port by a name of its own, which a new line can take over.
        QTemporaryDir folder;
        const QString port = folder.filePath(QStringLiteral("ttyBridge"));
        // A symlink gives the port a stable name; removing it and linking it again swaps a new
        // terminal in under the same name.
        QVERIFY(QFile::link(m_line->name(), port));
        m_ports.ports = QStringList{port};
        openBridge(port);
        const QString told = " *** Serial Port " + port + " closed ***\n";

        m_line->hangUp();
        QTRY_VERIFY(!bridge()->isOpen());
        // The notice appears once and, after a hundred more turns of the loop, is still not
        // repeated.
        QTRY_COMPARE(pane(), told);
        for (int round = 0; round < 100; ++round)
            QCoreApplication::processEvents();
        QCOMPARE(pane(), told);

        PseudoTerminal newLine;
        QVERIFY(QFile::remove(port));
        if (lineBack)
            QVERIFY(QFile::link(newLine.name(), port));
        QTcpSocket *node = connectToNode();
        QVERIFY(node);
        // Connecting tries the port again: relinked to a new terminal it opens, and otherwise the
        // notice is added a second time.
        QCOMPARE(bridge()->isOpen(), lineBack);
        QCOMPARE(pane(), lineBack ? told : told + told);
        if (lineBack) {
            newLine.type("SH/DX\r");
            QVERIFY(receives(node, "SH/DX\r\n"));
        }
    }

    void aLineThatHangsUpHoldsNothing()
    {
        openBridge();
        QTcpSocket *node = connectToNode();
        QVERIFY(node);

        node->write(manyLines());
        // The hang-up comes only once the bridge is holding output back for the line.
        QTRY_VERIFY(bridge()->isBacklogged());
        m_line->hangUp();

        // The pane still reaches the node's last line, so the console kept reading after the line
        // was gone.
        QTRY_COMPARE(lastLine(), lastOfManyLines());
        QVERIFY(!bridge()->isOpen());
    }

private:
    // More than the kernel's socket buffers and the console's read cap hold.
    static constexpr qint64 kFarBelowTheOutput = 1024 * 1024;

    // In lines as long as a pane line may be.
    static QByteArray manyLines()
    {
        QByteArray lines;
        for (int i = 0; i < kManyLines; ++i)
            lines += QByteArray::number(i).rightJustified(5) + ' ' + filler() + "\r\n";
        return lines;
    }

    static QString lastOfManyLines() { return QString::number(kManyLines - 1) + ' ' + filler(); }
    static QByteArray filler() { return QByteArray(kLongestPaneLine - 6, 'x'); }
    static constexpr int kManyLines = 32000;

    void openBridge(const QString &port = QString())
    {
        Prefs::SetBooleanValue(QStringLiteral("Serial"), true, false);
        Prefs::SetStringValue(QStringLiteral("SerialName"), port.isEmpty() ? m_line->name() : port, false);
        m_console = Talvorek::instance();
        QVERIFY(bridge() && bridge()->isOpen());
    }

    // findChild returns the first TNCEmulator child, or nullptr when there is none.
    TNCEmulator *bridge() const { return m_console->findChild<TNCEmulator *>(); }

    // Whether the bridge comes to hold just this many bytes of the line's input.
    bool bridgeHolds(qint64 bytes) const
    {
        // Polls with qWaitFor's default timeout until waitingInput equals the given count.
        return QTest::qWaitFor([&] { return bridge()->waitingInput() == bytes; });
    }

    // Connects, logs in and lets the after-login set-up go, so that the node
    // hears nothing more from the console itself.
    QTcpSocket *connectToNode()
    {
        gAddress = QStringLiteral("127.0.0.1");
        gPort = m_node->serverPort();
        gARtype = true;
        m_console->ConnectBtn->click();
        if (!QTest::qWaitFor([&] { return m_node->hasPendingConnections(); }))
            return nullptr;
        QTcpSocket *node = m_node->nextPendingConnection();
        if (!QTest::qWaitFor([&] { return m_run->desktop.soundsPlayed.contains(kSlide); }))
            return nullptr;
        // Firing Timer1 by hand runs the after-login step at once, which is what sends the
        // callsign and set/beep checked next.
        m_console->Timer1->fire();
        if (!receives(node, "N0CALL\r\nset/beep\r\n")
            || !QTest::qWaitFor([&] { return m_console->ChasingArrows1->isHidden(); }))
            return nullptr;
        return node;
    }

    // Whether the node next receives exactly these bytes.
    static bool receives(QTcpSocket *node, const QByteArray &bytes)
    {
        QByteArray received;
        (void)QTest::qWaitFor([&] {
            // Reads only as many bytes as are still expected, so any beyond them stay in the
            // socket for the next check.
            received += node->read(bytes.size() - received.size());
            return received.size() == bytes.size();
        });
        if (received != bytes)
            qWarning() << "node received" << received << "expected" << bytes;
        return received == bytes;
    }

    // Whether the logging program's end of the line next receives exactly these bytes.
    bool lineReceives(const QByteArray &bytes)
    {
        QByteArray received;
        (void)QTest::qWaitFor([&] {
            received += m_line->takeReceived();
            // With >=, an overshoot ends the wait, and the comparison below then fails on it.
            return received.size() >= bytes.size();
        });
        if (received != bytes)
            qWarning() << "line received" << received << "expected" << bytes;
        return received == bytes;
    }

    static bool preferencesShownOnMisc()
    {
        const auto windows = QApplication::topLevelWidgets();
        for (const QWidget *window : windows) {
            if (const auto *preferences = qobject_cast<const PreferencesWindow *>(window))
                return preferences->isVisible() && preferences->TabPanel1->value() == 1;
        }
        return false;
    }

    QString pane() const { return m_console->EditField1->toPlainText(); }

    QString lastLine() const
    {
        const QTextBlock last = m_console->EditField1->document()->lastBlock();
        // Text ending in a line break leaves an empty last block, so the block before it is taken.
        return last.text().isEmpty() ? last.previous().text() : last.text();
    }

    std::unique_ptr<FreshRun> m_run;
    std::unique_ptr<PseudoTerminal> m_line;
    std::unique_ptr<QTcpServer> m_node;
    PortList m_ports;
    Talvorek *m_console = nullptr;
};

QTEST_MAIN(TncBridgeTest)
#include "tst_tncbridge.moc"
