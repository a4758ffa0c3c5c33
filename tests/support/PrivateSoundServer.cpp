#include "support/PrivateSoundServer.h"

#include <QAudioSink>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>

namespace {

const QString kDaemon = QStringLiteral("pulseaudio");

}

PrivateSoundServer::~PrivateSoundServer()
{
    stop();
}

bool PrivateSoundServer::isInstalled()
{
    return !QStandardPaths::findExecutable(kDaemon).isEmpty();
}

bool PrivateSoundServer::outputOpens()
{
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSink trial(QMediaDevices::defaultAudioOutput(), format);
    const bool opened = trial.start() && trial.error() == QAudio::NoError;
    trial.stop();
    return opened;
}

bool PrivateSoundServer::start()
{
    // Its own runtime and home folders, so that it meets no other server and
    // leaves nothing behind; anonymous clients, so that we need no cookie.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("HOME"), m_runtime.path());
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.setStandardOutputFile(QProcess::nullDevice());
    // Ends with the test even when the test crashes.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_daemon.start(kDaemon, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--log-level=error"),
                             QStringLiteral("-L"),
                             QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socketPath(),
                             QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=silent")});
    if (!m_daemon.waitForStarted())
        return false;
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(socketPath())) {
        if (deadline.hasExpired() || m_daemon.state() != QProcess::Running)
            return false;
        QThread::msleep(20);
    }
    qputenv("PULSE_SERVER", QByteArray("unix:") + socketPath().toLocal8Bit());
    return keepOutputAwake();
}

// An idle null sink wakes only every two seconds, so a new stream would wait
// up to that long before it is heard; a device in use takes it at once. A
// stream of silence at a short latency keeps the sink as one in use.
bool PrivateSoundServer::keepOutputAwake()
{
    m_silence.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_silence.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_silence.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("--raw"),
                                              QStringLiteral("--latency-msec=20"), QStringLiteral("/dev/zero")});
    return m_silence.waitForStarted();
}

void PrivateSoundServer::stop()
{
    m_silence.kill();
    m_silence.waitForFinished();
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished())
        m_daemon.kill();
}

QString PrivateSoundServer::socketPath() const
{
    return m_runtime.filePath(QStringLiteral("native"));
}
