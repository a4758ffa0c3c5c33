#include "platform/DispatcherSpeaker.h"

#include <QLocalSocket>
#include <QThread>

#include <libspeechd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <utility>

namespace platform {

namespace {

// A daemon that hangs at the end keeps its thread: the process ends without it.
constexpr int kLongestShutdownMs = 1000;
constexpr int kLongestConnectMs = 1000;

}

// The connection to the daemon, on the speaker's thread. It reports each text
// that ends by the number the speaker gave it.
class DispatcherConnection final : public QObject
{
    Q_OBJECT
public:
    ~DispatcherConnection() override { close(); }

    void open()
    {
        char *error = nullptr;
        const std::unique_ptr<SPDConnectionAddress, void (*)(SPDConnectionAddress *)> address(
            spd_get_default_address(&error), SPDConnectionAddress__free);
        std::free(std::exchange(error, nullptr));
        if (address && listens(*address)) {
            m_spd = spd_open2("brevorn", "spots", nullptr, SPD_MODE_THREADED, address.get(), /*autospawn=*/0, &error);
            std::free(error);
        }
        if (m_spd) {
            s_open = this;
            m_spd->callback_end = m_spd->callback_cancel = notified;
            spd_set_notification_on(m_spd, SPD_END);
            spd_set_notification_on(m_spd, SPD_CANCEL);
        }
        emit opened(m_spd != nullptr);
    }

    void say(quint64 number, const QByteArray &utf8)
    {
        m_number = number;
        // Where no daemon runs, a text is refused at once.
        m_messageId = m_spd ? spd_say(m_spd, SPD_MESSAGE, utf8.constData()) : -1;
        if (m_messageId < 0)
            emit ended(number);
        emit answered();
    }

    void cancel()
    {
        if (m_spd)
            spd_cancel(m_spd);
        emit answered();
    }

signals:
    void opened(bool daemonRuns);
    void answered();
    void ended(quint64 number);

private:
    // libspeechd leaks a little each time it finds no daemon, so look first.
    static bool listens(const SPDConnectionAddress &address)
    {
        if (address.method != SPD_METHOD_UNIX_SOCKET)
            return true;
        QLocalSocket daemon;
        daemon.connectToServer(QString::fromLocal8Bit(address.unix_socket_name));
        return daemon.waitForConnected(kLongestConnectMs);
    }

    void close()
    {
        if (!m_spd)
            return;
        spd_close(m_spd); // the last report has come
        m_spd = nullptr;
        s_open = nullptr;
    }

    // On libspeechd's own thread.
    static void notified(size_t messageId, size_t, SPDNotificationType)
    {
        if (DispatcherConnection *connection = s_open) {
            QMetaObject::invokeMethod(connection, [connection, messageId] {
                if (int(messageId) == connection->m_messageId)
                    emit connection->ended(connection->m_number);
            });
        }
    }

    static std::atomic<DispatcherConnection *> s_open;

    SPDConnection *m_spd = nullptr; // libspeechd's connection, where a daemon answered
    quint64 m_number = 0;
    int m_messageId = -1;
};

std::atomic<DispatcherConnection *> DispatcherConnection::s_open = nullptr;

DispatcherSpeaker::DispatcherSpeaker(QObject *parent)
    : Speaker(parent)
    , m_thread(new QThread)
    , m_connection(new DispatcherConnection)
{
    m_connection->moveToThread(m_thread);
    connect(m_connection, &DispatcherConnection::opened, this, [this](bool runs) { m_daemonRuns = runs; });
    connect(m_connection, &DispatcherConnection::answered, this, [this] { --m_unanswered; });
    connect(m_connection, &DispatcherConnection::ended, this, &DispatcherSpeaker::ended);
    m_thread->start();
    QMetaObject::invokeMethod(m_connection, &DispatcherConnection::open);
}

DispatcherSpeaker::~DispatcherSpeaker()
{
    m_thread->quit();
    if (!m_thread->wait(kLongestShutdownMs))
        return;
    delete m_connection;
    delete m_thread;
}

bool DispatcherSpeaker::isAnswering() const
{
    return m_daemonRuns && m_unanswered == 0 && !m_textInProgress;
}

void DispatcherSpeaker::say(const QString &text)
{
    stop();
    const quint64 number = ++m_textNumber;
    m_textInProgress = true;
    ++m_unanswered;
    QMetaObject::invokeMethod(m_connection, [connection = m_connection, number, utf8 = text.toUtf8()] {
        connection->say(number, utf8);
    });
}

void DispatcherSpeaker::stop()
{
    if (!std::exchange(m_textInProgress, false))
        return;
    ++m_textNumber;
    ++m_unanswered;
    QMetaObject::invokeMethod(m_connection, &DispatcherConnection::cancel);
}

void DispatcherSpeaker::ended(quint64 number)
{
    if (number == m_textNumber && std::exchange(m_textInProgress, false))
        emit finished();
}

}

#include "DispatcherSpeaker.moc"
