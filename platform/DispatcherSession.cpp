#include "platform/DispatcherSession.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QLocalSocket>
#include <QMutex>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <utility>

namespace platform {

namespace {

constexpr int kLongestAnswerMs = 1000;

// The sessions open in the process, by the daemon's name for each: libspeechd
// reports the end of a message on a thread of its own with nothing else to
// say which session it is for. A session leaves before it closes, so the
// reports of one that has closed reach no other.
QMutex openSessionsLock;
QHash<int, DispatcherSession *> openSessions; // guarded by openSessionsLock

// On the libspeechd thread of a session.
void notified(size_t messageId, size_t clientId, SPDNotificationType)
{
    // Closing a session cancels its thread; not while the thread hands a report on.
    int cancelState = 0;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancelState);
    {
        const QMutexLocker lock(&openSessionsLock);
        if (DispatcherSession *session = openSessions.value(int(clientId))) {
            QMetaObject::invokeMethod(session, [session, messageId] { emit session->ended(int(messageId)); });
        }
    }
    pthread_setcancelstate(cancelState, nullptr);
}

// A line of the daemon's protocol: a three-digit code, then a blank or a dash.
bool isReply(const QByteArray &line)
{
    return line.size() >= 4 && std::all_of(line.begin(), line.begin() + 3, [](char c) { return std::isdigit(c); })
        && (line[3] == ' ' || line[3] == '-');
}

// Whether a daemon answers at the address within a second, in its protocol.
// libspeechd would wait for ever on a socket that never answers, end the
// program on one that answers anything else, and leak a little each time it
// finds no daemon.
bool answers(const SPDConnectionAddress &address)
{
    if (address.method != SPD_METHOD_UNIX_SOCKET)
        return true;
    const QDeadlineTimer deadline(kLongestAnswerMs);
    QLocalSocket daemon;
    daemon.connectToServer(QString::fromLocal8Bit(address.unix_socket_name));
    if (!daemon.waitForConnected(int(deadline.remainingTime())))
        return false;
    daemon.write("QUIT\r\n");
    while (!daemon.canReadLine()) {
        if (!daemon.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return isReply(daemon.readLine());
}

// libspeechd writes to the daemon with write(), so a daemon that has just died
// would end the program with SIGPIPE. Blocked on the session's thread, and so
// on libspeechd's, which inherits the mask, the write fails instead.
void blockBrokenPipeSignal()
{
    sigset_t brokenPipe;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
}

}

std::unique_ptr<DispatcherSession> DispatcherSession::open()
{
    char *error = nullptr;
    const std::unique_ptr<SPDConnectionAddress, void (*)(SPDConnectionAddress *)> address(
        spd_get_default_address(&error), SPDConnectionAddress__free);
    std::free(std::exchange(error, nullptr));
    if (!address || !answers(*address))
        return nullptr;

    blockBrokenPipeSignal();
    SPDConnection *spd =
        spd_open2("brevorn", "spots", nullptr, SPD_MODE_THREADED, address.get(), /*autospawn=*/0, &error);
    std::free(error);
    if (!spd)
        return nullptr;
    spd->callback_end = spd->callback_cancel = notified;
    const int clientId = spd_get_client_id(spd);
    if (clientId <= 0 || spd_set_notification_on(spd, SPD_END) != 0
        || spd_set_notification_on(spd, SPD_CANCEL) != 0) {
        spd_close(spd);
        return nullptr;
    }
    return std::unique_ptr<DispatcherSession>(new DispatcherSession(spd, clientId));
}

DispatcherSession::DispatcherSession(SPDConnection *spd, int clientId)
    : m_spd(spd)
    , m_clientId(clientId)
{
    const QMutexLocker lock(&openSessionsLock);
    openSessions.insert(m_clientId, this);
}

DispatcherSession::~DispatcherSession()
{
    {
        const QMutexLocker lock(&openSessionsLock);
        if (openSessions.value(m_clientId) == this)
            openSessions.remove(m_clientId);
    }
    spd_close(m_spd); // ends libspeechd's thread: no report comes after
}

int DispatcherSession::say(const QByteArray &utf8)
{
    return spd_say(m_spd, SPD_MESSAGE, utf8.constData());
}

bool DispatcherSession::cancel()
{
    return spd_cancel(m_spd) == 0;
}

}
