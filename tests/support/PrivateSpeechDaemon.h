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

    QString socketPath() const { return socketPathIn(m_runtime.path()); }
    // Has the program look for this daemon, whether it runs yet or not.
    void pointTheProgramHere() const;
    // True once the daemon takes clients. Starts it again, in the same
    // folders, after it has been killed.
    bool start();
    void stop();
    // Ends the daemon at once, as a crash does, leaving its socket behind.
    void kill();

    // The synthesis module, or the whole daemon, hangs, for this long at the
    // most, so that a test that waits on it fails rather than hangs.
    bool hangModule(int atMostMs);
    bool hangDaemon(int atMostMs);
    // The same in two steps, so that the moment it hangs costs no more than
    // a signal: readied, the module hangs when told.
    bool readyToHangModule(int atMostMs);
    bool hangNow();
    void resume();

    // How many times clients have sent this protocol command, such as
    // "CANCEL SELF", since the daemon last started.
    int received(const QByteArray &command) const;
    // How many messages the daemon has begun to speak since it last started.
    int begun() const;

private:
    int logged(const QByteArray &text) const;
    bool readyToHang(qint64 pid, int atMostMs);
    bool listens() const;
    qint64 modulePid() const;

    QTemporaryDir m_runtime;
    QProcess m_daemon;
    qint64 m_hung = 0;
    QProcess m_resumer;
};
