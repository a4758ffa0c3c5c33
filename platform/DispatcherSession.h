#pragma once

#include <QObject>

#include <libspeechd.h>

#include <memory>

namespace platform {

// One connection to the speech-dispatcher daemon at the desktop's address,
// used and closed on the thread that opened it. Each call waits for the
// daemon's answer, however long that takes.
class DispatcherSession final : public QObject
{
    Q_OBJECT
public:
    // A session with the daemon, or nullptr where none answers within a second
    // or what answers does not speak the daemon's protocol. Never starts a daemon.
    static std::unique_ptr<DispatcherSession> open();
    ~DispatcherSession() override;

    // The daemon's number for the message, or -1 when it did not take it.
    int say(const QByteArray &utf8);
    bool cancel();

signals:
    // The daemon has spoken or cancelled the message with this number.
    void ended(int messageId);

private:
    DispatcherSession(SPDConnection *spd, int clientId);

    SPDConnection *m_spd;
    int m_clientId; // the daemon's name for us, which its reports carry
};

}
