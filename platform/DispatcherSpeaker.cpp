#include "platform/DispatcherSpeaker.h"

#include "platform/DispatcherSession.h"

#include <QThread>

#include <memory>
#include <utility>

namespace platform {

namespace {

// A daemon that hangs at the end keeps the thread: it ends when the daemon
// answers, or with the process.
constexpr int kLongestShutdownMs = 1000;

}

// The speaker's side of the daemon, on the speaker's thread: at most one
// session, closed as soon as a call on it fails. It reports each text that
// ends, or that the daemon does not take, by the number the speaker gave it.
class DispatcherConnection final : public QObject
{
    Q_OBJECT
public:
    void look()
    {
        if (!m_session) {
            m_session = DispatcherSession::open();
            if (m_session)
                connect(m_session.get(), &DispatcherSession::ended, this, &DispatcherConnection::messageEnded);
        }
        emit looked(m_session != nullptr);
    }

    void say(quint64 number, const QByteArray &utf8)
    {
        m_number = number;
        m_messageId = m_session ? m_session->say(utf8) : -1;
        if (m_messageId < 0) {
            drop();
            emit refused(number);
        }
        emit answered();
    }

    void cancel()
    {
        if (m_session && !m_session->cancel())
            drop();
        emit answered();
    }

signals:
    void looked(bool connected);
    void lost();
    void answered();
    void ended(quint64 number);
    void refused(quint64 number);

private:
    void drop()
    {
        if (std::exchange(m_session, nullptr))
            emit lost();
    }

    void messageEnded(int messageId)
    {
        if (messageId == m_messageId)
            emit ended(m_number);
    }

    std::unique_ptr<DispatcherSession> m_session;
    quint64 m_number = 0;
    int m_messageId = -1;
};

// Runs the connection's calls until it quits, then ends the connection, so
// that its session closes on the thread that used it. Not by an event: while
// the application goes, Qt delivers none.
class DispatcherThread final : public QThread
{
public:
    explicit DispatcherThread(DispatcherConnection *connection)
        : m_connection(connection)
    {
        m_connection->moveToThread(this);
    }

private:
    void run() override
    {
        exec();
        delete m_connection;
    }

    DispatcherConnection *m_connection;
};

DispatcherSpeaker::DispatcherSpeaker(QObject *parent)
    : Speaker(parent)
    , m_connection(new DispatcherConnection)
    , m_thread(new DispatcherThread(m_connection))
{
    connect(m_connection, &DispatcherConnection::looked, this, [this](bool connected) {
        m_looking = false;
        m_connected = connected;
        if (std::exchange(m_lookAgain, false))
            look();
    });
    connect(m_connection, &DispatcherConnection::lost, this, [this] { m_connected = false; });
    connect(m_connection, &DispatcherConnection::answered, this, [this] { --m_unanswered; });
    connect(m_connection, &DispatcherConnection::ended, this, [this](quint64 number) {
        if (endsText(number))
            emit finished();
    });
    connect(m_connection, &DispatcherConnection::refused, this, [this](quint64 number) {
        if (endsText(number))
            emit refused(m_text);
    });
    m_thread->start();
    look();
}

DispatcherSpeaker::~DispatcherSpeaker()
{
    m_thread->quit();
    if (!m_thread->wait(kLongestShutdownMs)) {
        // Left to end by itself; gone once it has, if it does before the process.
        connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        if (!m_thread->isFinished())
            return;
    }
    delete m_thread;
}

void DispatcherSpeaker::look()
{
    if (m_connected)
        return;
    // The look under way may have begun before the daemon came.
    if (m_looking) {
        m_lookAgain = true;
        return;
    }
    m_looking = true;
    m_nextLook.setRemainingTime(kLookPeriodMs);
    QMetaObject::invokeMethod(m_connection, &DispatcherConnection::look);
}

void DispatcherSpeaker::lookWhenDue()
{
    if (m_nextLook.hasExpired())
        look();
}

bool DispatcherSpeaker::isAnswering() const
{
    return m_connected && m_unanswered == 0 && !m_textInProgress;
}

void DispatcherSpeaker::say(const QString &text)
{
    stop();
    const quint64 number = ++m_textNumber;
    m_text = text;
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

bool DispatcherSpeaker::endsText(quint64 number)
{
    return number == m_textNumber && std::exchange(m_textInProgress, false);
}

}

#include "DispatcherSpeaker.moc"
