#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A speech-dispatcher daemon of the test's own, in a runtime folder of its
// own, speaking to whatever sound server the test's environment names. While
// it runs, the program's speech finds it and no other.
class PrivateSpeechDaemon
{
public:
    ~PrivateSpeechDaemon();

    static bool isInstalled();
    // Has the program look for its daemon where none runs, as on a desktop
    // where speech-dispatcher is installed but not started.
    static void pointNowhere(const QTemporaryDir &emptyRuntime);
    static QString socketPathIn(const QString &runtime);

    // True once the daemon takes clients.
    bool start();
    void stop();

    // The synthesis module hangs, for this long at the most, so that a test
    // that waits on it fails rather than hangs.
    bool hangModule(int atMostMs);
    void resumeModule();

private:
    qint64 modulePid() const;

    QTemporaryDir m_runtime;
    QProcess m_daemon;
    qint64 m_hungModule = 0;
    QProcess m_resumer;
};
