#include "platform/SsipClient.h"

#include <QLocalSocket>
#include <QTcpSocket>

#include <algorithm>
#include <csignal>
#include <utility>

namespace platform {

namespace {

// Replies that mean a request was done.
constexpr int kClientNameSet = 208;
constexpr int kPrioritySet = 202;
constexpr int kNotificationSet = 220;
constexpr int kReceivingData = 230;
constexpr int kMessageQueued = 225;
constexpr int kCancelled = 213;

const QByteArray kSpeak = QByteArrayLiteral("SPEAK");
const QByteArray kCancelSelf = QByteArrayLiteral("CANCEL SELF");

// Events of a message of ours.
constexpr int kBegan = 701;
constexpr int kEnded = 702;
constexpr int kCancelledEvent = 703;

// What Qt holds of the peer's bytes before the client has read them.
constexpr qint64 kReadBufferBytes = 4096;
// Messages of ours that may still report; one whose end the daemon never
// tells is forgotten beyond this.
constexpr std::size_t kMostMessages = 16;
// An event may overtake the reply that numbers its message: begun and ended.
constexpr std::size_t kMostEarlyEvents = 2;

// The user part of the client's name: the daemon shows it, and it must not
// break the command's line.
QByteArray userName()
{
    QByteArray name;
    for (const char c : qgetenv("USER")) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
            name += c;
    }
    return name.isEmpty() ? QByteArray("user") : name;
}

// The text's lines, each ended as the protocol ends lines, a line that begins
// with a dot escaped with another, then the lone dot that ends the message.
QByteArray messageLines(const QString &text)
{
    QByteArray lines;
    const QByteArray utf8 = text.toUtf8().replace("\r\n", "\n").replace('\r', '\n');
    for (QByteArray line : utf8.split('\n')) {
        if (line.startsWith('.'))
            line.prepend('.');
        lines += line + "\r\n";
    }
    return lines + ".\r\n";
}

// A message's number, as the daemon writes it; 0 for anything else.
int messageNumber(const QByteArray &text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    return isNumber && number > 0 ? number : 0;
}

// The daemon may close its end at any moment: a write there must fail, not
// end the program. Qt's sockets turn SIGPIPE off at their first write, and
// only then; whatever has turned it on again since, it goes off here.
void ignoreBrokenPipes()
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
}

// Hands the socket what it holds to write, without waiting for the peer.
void flush(QIODevice *socket)
{
    if (auto *local = qobject_cast<QLocalSocket *>(socket))
        local->flush();
    else if (auto *network = qobject_cast<QAbstractSocket *>(socket))
        network->flush();
}

}

SsipClient::SsipClient(QObject *parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, &SsipClient::leave);
}

SsipClient::~SsipClient()
{
    if (!m_closed)
        sayGoodbye();
}

void SsipClient::open(const DispatcherAddress &address)
{
    ignoreBrokenPipes();
    m_deadline.start(kHandshakeMs);
    send({"SET SELF CLIENT_NAME " + userName() + ":brevorn:spots", kClientNameSet, {}});
    // Spots come before the text of other programs, not before their messages.
    send({"SET SELF PRIORITY MESSAGE", kPrioritySet, {}});
    for (const char *event : {"BEGIN", "END", "CANCEL"})
        send({QByteArray("SET SELF NOTIFICATION ") + event + " on", kNotificationSet, {}});

    // Last, as a socket may fail at once.
    if (!address.socketPath.isEmpty())
        watch(new QLocalSocket(this))->connectToServer(address.socketPath);
    else
        watch(new QTcpSocket(this))->connectToHost(address.host, address.port);
}

template<typename Socket>
Socket *SsipClient::watch(Socket *socket)
{
    m_socket = socket;
    socket->setReadBufferSize(kReadBufferBytes);
    connect(socket, &Socket::connected, this, [this] {
        m_connected = true;
        writeRequest();
    });
    connect(socket, &Socket::disconnected, this, &SsipClient::close);
    connect(socket, &Socket::errorOccurred, this, &SsipClient::close);
    connect(socket, &QIODevice::readyRead, this, &SsipClient::readMessages);
    return socket;
}

void SsipClient::speak(const QString &text)
{
    send({kSpeak, kReceivingData, messageLines(text)});
}

// A text the daemon has yet to number cannot be cancelled in turn: it would
// be sent the words once it asks for them, or read the cancel only once it
// has queued them. Leaving withdraws it: the daemon drops a text that the
// connection's end cuts short, and reads the goodbye's cancel right after one
// it has whole.
void SsipClient::cancel()
{
    const bool textUnnumbered = std::any_of(m_requests.cbegin(), m_requests.cend(),
                                            [](const Request &request) { return request.command == kSpeak; });
    if (textUnnumbered)
        return leave();
    send({kCancelSelf, kCancelled, {}});
}

void SsipClient::send(Request request)
{
    if (m_closed)
        return;
    m_requests.push_back(std::move(request));
    if (m_requests.size() == 1)
        writeRequest();
}

// Writes the first request once connected; the daemon's replies come in order.
void SsipClient::writeRequest()
{
    if (!m_connected || m_requests.empty())
        return;
    const QByteArray &command = m_requests.front().command;
    m_socket->write(command + "\r\n");
    if (command == kCancelSelf)
        m_textUncancelled = false;
    if (m_ready)
        m_deadline.start(kReplyMs);
}

void SsipClient::readMessages()
{
    const QPointer<SsipClient> self(this);
    char bytes[kReadBufferBytes];
    while (m_socket && m_socket->bytesAvailable() > 0) {
        const qint64 count = m_socket->read(bytes, sizeof bytes);
        if (count <= 0)
            return close();
        if (!m_reader.read(QByteArrayView(bytes, count)))
            return leave();
        while (m_reader.hasMessage()) {
            const bool expected = take(m_reader.takeMessage());
            if (!self || m_closed)
                return;
            if (!expected)
                return leave();
        }
    }
}

bool SsipClient::take(const SsipReader::Message &message)
{
    return message.isEvent() ? takeEvent(message) : takeReply(message);
}

bool SsipClient::takeReply(const SsipReader::Message &reply)
{
    if (m_requests.empty() || reply.code != m_requests.front().success)
        return false;
    Request &request = m_requests.front();
    if (!request.message.isEmpty()) {
        m_socket->write(std::exchange(request.message, {}));
        m_textUncancelled = true;
        request.success = kMessageQueued;
        m_deadline.start(kReplyMs);
        return true;
    }

    int queuedMessage = 0;
    if (reply.code == kMessageQueued) {
        queuedMessage = reply.data.size() == 1 ? messageNumber(reply.data.first()) : 0;
        if (!queuedMessage || m_messages.count(queuedMessage))
            return false;
        m_messages.emplace(queuedMessage, false);
        if (m_messages.size() > kMostMessages)
            m_messages.erase(m_messages.begin());
    }
    m_requests.pop_front();
    const bool handshakeDone = m_requests.empty() && !std::exchange(m_ready, true);
    if (m_requests.empty())
        m_deadline.stop();
    else
        writeRequest();

    const QPointer<SsipClient> self(this);
    if (handshakeDone)
        emit ready();
    if (!queuedMessage || !self)
        return true;
    emit queued(queuedMessage);
    for (const SsipReader::Message &event : std::exchange(m_earlyEvents, {})) {
        const bool expected = takeEvent(event);
        if (!self || m_closed || !expected)
            return expected;
    }
    return true;
}

bool SsipClient::takeEvent(const SsipReader::Message &event)
{
    const int message = event.data.size() == 2 ? messageNumber(event.data.first()) : 0;
    const auto known = m_messages.find(message);
    if (known == m_messages.end()) {
        // Told before the reply that numbers it.
        if (!message || !numberDue() || m_earlyEvents.size() >= kMostEarlyEvents)
            return false;
        m_earlyEvents.push_back(event);
        return true;
    }
    switch (event.code) {
    case kBegan:
        if (std::exchange(known->second, true))
            return false;
        emit began(message);
        return true;
    case kEnded:
    case kCancelledEvent:
        m_messages.erase(known);
        emit ended(message);
        return true;
    default:
        return false;
    }
}

// A text has been sent, and the reply that numbers it is yet to come.
bool SsipClient::numberDue() const
{
    return !m_requests.empty() && m_requests.front().success == kMessageQueued;
}

void SsipClient::leave()
{
    if (!m_closed)
        sayGoodbye();
    close();
}

// A daemon that was only slow reads this once it runs again: it cancels a text
// of ours that another voice may have said meanwhile, rather than speak it a
// second time. A text still to be sent needs no cancel: the daemon drops a
// message that the connection's end cuts short.
void SsipClient::sayGoodbye()
{
    if (!m_socket || !m_connected)
        return;
    if (m_textUncancelled && (numberDue() || !m_messages.empty()))
        m_socket->write(kCancelSelf + "\r\n");
    m_socket->write("QUIT\r\n");
    flush(m_socket);
}

void SsipClient::close()
{
    if (std::exchange(m_closed, true))
        return;
    m_deadline.stop();
    m_requests.clear();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->deleteLater();
    }
    QMetaObject::invokeMethod(this, &SsipClient::closed, Qt::QueuedConnection);
}

}
