/*
 * Runs a Python script in a process of its own that acts as a misbehaving speech-dispatcher peer,
 * and answers the tests' questions from the lines it prints on standard output. start picks a Unix
 * socket in the temporary folder or a free loopback TCP port. It waits for the script to print
 * "listening" and only then sets SPEECHD_ADDRESS. Every query rereads the output gathered since
 * start through report, so counts only grow. stop kills the process and is also run by the
 * destructor.
 */
#include "support/SpeechPeer.h"

#include "support/LoopbackPorts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace {

// The script gets this mode name as its first argument; an unlisted value gives an empty name.
const char *modeOf(SpeechPeer::Kind kind)
{
    switch (kind) {
    case SpeechPeer::Silent:
        return "silent";
    case SpeechPeer::Garbage:
        return "garbage";
    case SpeechPeer::DiesAtClientName:
        return "dies-at-name";
    case SpeechPeer::FloodsALine:
        return "flood-line";
    case SpeechPeer::FloodsEvents:
        return "flood-events";
    case SpeechPeer::NeverBegins:
        return "never-begins";
    case SpeechPeer::BeginsThenDies:
        return "begins-then-dies";
    case SpeechPeer::BeginsNeverEnds:
        return "begins-never-ends";
    case SpeechPeer::StallsAfterItsReplyToAText:
        return "stalls-after-230";
    case SpeechPeer::HoldsItsReplyToAText:
        return "holds-230";
    case SpeechPeer::TellsACancelLate:
        return "late-cancel-event";
    }
    return "";
}

}

SpeechPeer::~SpeechPeer()
{
    stop();
}

bool SpeechPeer::takesTexts(Kind kind)
{
    // Only Silent, Garbage and DiesAtClientName return false; every other kind returns true.
    return kind != Silent && kind != Garbage && kind != DiesAtClientName;
}

bool SpeechPeer::start(Kind kind, bool overTcp)
{
    m_kind = kind;
    QByteArray programAddress;
    QString peerAddress;
    if (overTcp) {
        const quint16 port = freeLoopbackPort();
        if (!port)
            return false;
        // Both sides name the same port, each in its own form: the inet_socket form for the
        // program and tcp:port for the script.
        programAddress = "inet_socket:127.0.0.1:" + QByteArray::number(port);
        peerAddress = QStringLiteral("tcp:%1").arg(port);
    } else {
        const QString path = m_folder.filePath(QStringLiteral("speechd.sock"));
        programAddress = "unix_socket:" + path.toLocal8Bit();
        peerAddress = QStringLiteral("unix:") + path;
    }
    // Ends with the test even when the test crashes.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // The script's error output goes straight to the test's own, while its standard output is kept
    // for report.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(BREVORN_SOURCE_DIR "/tests/support/speech_peer.py"),
                     QString::fromLatin1(modeOf(kind)), peerAddress});
    // Keeps reading until the ready line has arrived whole, even if it comes split over several
    // reads. Ten seconds without output gives up and leaves SPEECHD_ADDRESS as it was.
    while (!m_output.contains("listening\n")) {
        if (!m_process.waitForReadyRead(10000))
            return false;
        m_output += m_process.readAllStandardOutput();
    }
    // This is set only once the peer listens, so the program never looks for an address that does
    // not exist yet.
    qputenv("SPEECHD_ADDRESS", programAddress);
    return true;
}

void SpeechPeer::stop()
{
    // A peer that never started, or was already stopped, is left alone.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished();
}

QList<QByteArray> SpeechPeer::report()
{
    if (m_process.isOpen())
        m_output += m_process.readAllStandardOutput();
    // Splitting after the final newline leaves one empty last element, which matches no query.
    return m_output.split('\n');
}

QList<qint64> SpeechPeer::flooded()
{
    QList<qint64> bytes;
    for (const QByteArray &line : report()) {
        // Turns a line such as "sent 4096" into 4096, one entry per flooded connection.
        if (line.startsWith("sent "))
            bytes << line.mid(5).toLongLong();
    }
    return bytes;
}

int SpeechPeer::received(const QByteArray &command)
{
    // Counts only lines that are exactly "received " plus the command, for example "received
    // SPEAK".
    return int(report().count("received " + command));
}

int SpeechPeer::wholeTexts()
{
    return int(report().count("text"));
}

void SpeechPeer::releaseReplies()
{
    m_process.write("release\n");
}

int SpeechPeer::begun()
{
    const QList<QByteArray> lines = report();
    // Counts by prefix, so "began" lines with any text after them all count.
    return int(std::count_if(lines.cbegin(), lines.cend(), [](const QByteArray &line) { return line.startsWith("began "); }));
}

void SpeechPeer::waitUntilAwake()
{
    // Only the stalling kind has anything to wait for.
    if (m_kind != StallsAfterItsReplyToAText)
        return;
    // The program's event loop runs meanwhile, as a user's would.
    const QDeadlineTimer deadline(10000);
    // Gives up after 10 s without "awake" and returns without saying so.
    while (!report().contains("awake") && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the loop from spinning between rereads of the output.
        QThread::msleep(10);
    }
}
