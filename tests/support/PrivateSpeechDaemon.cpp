#include "support/PrivateSpeechDaemon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QString kDaemon = QStringLiteral("speech-dispatcher");
const QByteArray kModule = "sd_espeak-ng";

}

PrivateSpeechDaemon::~PrivateSpeechDaemon()
{
    stop();
}

bool PrivateSpeechDaemon::isInstalled()
{
    return !QStandardPaths::findExecutable(kDaemon).isEmpty();
}

// Where a desktop's programs look for the daemon when told nothing else. A
// process reads its runtime folder once, so the daemons that tests start are
// named by address instead.
void PrivateSpeechDaemon::pointNowhere(const QTemporaryDir &emptyRuntime)
{
    qunsetenv("SPEECHD_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", emptyRuntime.path().toLocal8Bit());
}

QString PrivateSpeechDaemon::socketPathIn(const QString &runtime)
{
    return runtime + QStringLiteral("/speech-dispatcher/speechd.sock");
}

void PrivateSpeechDaemon::pointTheProgramHere() const
{
    qputenv("SPEECHD_ADDRESS", "unix_socket:" + socketPath().toLocal8Bit());
}

bool PrivateSpeechDaemon::start()
{
    // Its own runtime, configuration and log folders, so that it meets no
    // other daemon and leaves nothing behind.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *folder : {"XDG_RUNTIME_DIR", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(folder), m_runtime.path());
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    // Ends with the test even when the test crashes.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // In the foreground, never leaving for want of clients, and logging every
    // command it gets.
    m_daemon.start(kDaemon, {QStringLiteral("-s"), QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-l"),
                             QStringLiteral("5")});
    if (!m_daemon.waitForStarted())
        return false;
    const QDeadlineTimer deadline(10000);
    while (!listens() || !modulePid()) {
        if (deadline.hasExpired() || m_daemon.state() != QProcess::Running)
            return false;
        QThread::msleep(20);
    }
    pointTheProgramHere();
    return true;
}

void PrivateSpeechDaemon::stop()
{
    resume();
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished())
        m_daemon.kill();
}

void PrivateSpeechDaemon::kill()
{
    resume();
    m_daemon.kill();
    m_daemon.waitForFinished();
}

bool PrivateSpeechDaemon::hangModule(int atMostMs)
{
    return readyToHang(modulePid(), atMostMs) && hangNow();
}

bool PrivateSpeechDaemon::hangDaemon(int atMostMs)
{
    return readyToHang(m_daemon.processId(), atMostMs) && hangNow();
}

bool PrivateSpeechDaemon::readyToHangModule(int atMostMs)
{
    return readyToHang(modulePid(), atMostMs);
}

// The process resumes `atMostMs` from now at the latest, whether it has hung
// by then or not.
bool PrivateSpeechDaemon::readyToHang(qint64 pid, int atMostMs)
{
    resume();
    if (!pid)
        return false;
    m_hung = pid;
    m_resumer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep %1; kill -CONT %2")
                                                                     .arg(atMostMs / 1000.0)
                                                                     .arg(m_hung)});
    return m_resumer.waitForStarted();
}

bool PrivateSpeechDaemon::hangNow()
{
    return m_hung && ::kill(pid_t(m_hung), SIGSTOP) == 0;
}

void PrivateSpeechDaemon::resume()
{
    m_resumer.kill();
    m_resumer.waitForFinished();
    if (m_hung)
        ::kill(pid_t(std::exchange(m_hung, 0)), SIGCONT);
}

// A killed daemon leaves its socket behind, so only a connection tells.
bool PrivateSpeechDaemon::listens() const
{
    QLocalSocket daemon;
    daemon.connectToServer(socketPath());
    return daemon.waitForConnected(100);
}

int PrivateSpeechDaemon::received(const QByteArray &command) const
{
    // "<client>:DATA:|<command>", then the command's line end.
    return logged(":DATA:|" + command + "\r");
}

// The daemon's report to its client that it has begun to speak a message,
// as its log shows what it sends.
int PrivateSpeechDaemon::begun() const
{
    return logged("701 BEGIN\r\n|");
}

int PrivateSpeechDaemon::logged(const QByteArray &text) const
{
    QFile log(m_runtime.filePath(QStringLiteral("speech-dispatcher/log/speech-dispatcher.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(log.readAll().count(text));
}

// The daemon's child that synthesises with espeak-ng.
qint64 PrivateSpeechDaemon::modulePid() const
{
    const qint64 daemon = m_daemon.processId();
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &process : processes) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state parent ...
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        const QByteArray name = line.mid(line.indexOf('(') + 1, nameEnd - line.indexOf('(') - 1);
        const QList<QByteArray> rest = line.mid(nameEnd + 2).split(' ');
        if (name == kModule && rest.size() > 1 && rest.at(1).toLongLong() == daemon)
            return process.toLongLong();
    }
    return 0;
}
