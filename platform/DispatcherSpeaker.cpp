#include "platform/DispatcherSpeaker.h"

#include "platform/DispatcherAddress.h"
#include "platform/SsipClient.h"

#include <utility>

namespace platform {

DispatcherSpeaker::DispatcherSpeaker(QObject *parent)
    : Speaker(parent)
{
    m_beginDeadline.setSingleShot(true);
    m_beginDeadline.setTimerType(Qt::PreciseTimer);
    m_beginDeadline.setInterval(kBeginMs);
    connect(&m_beginDeadline, &QTimer::timeout, this, &DispatcherSpeaker::passBy);
    look();
}

void DispatcherSpeaker::look()
{
    m_nextLook.setRemainingTime(kLookPeriodMs);
    if (m_client && !m_client->isClosed()) {
        // The look under way may have begun before the daemon came.
        m_lookAgain = !m_client->isReady();
        return;
    }
    const std::optional<DispatcherAddress> address = DispatcherAddress::fromEnvironment();
    if (!address)
        return;

    SsipClient *client = new SsipClient(this);
    m_client = client;
    connect(client, &SsipClient::ready, this, [this] { m_lookAgain = false; });
    connect(client, &SsipClient::closed, this, [this, client] { closed(client); });
    connect(client, &SsipClient::queued, this, [this, client](int messageId) {
        if (isOurs(client, 0))
            m_text->messageId = messageId;
    });
    connect(client, &SsipClient::began, this, [this, client](int messageId) {
        if (!isOurs(client, messageId))
            return;
        m_text->begun = true;
        m_beginDeadline.stop();
    });
    connect(client, &SsipClient::ended, this, [this, client](int messageId) { ended(client, messageId); });
    client->open(*address);
}

void DispatcherSpeaker::lookWhenDue()
{
    if (m_nextLook.hasExpired())
        look();
}

bool DispatcherSpeaker::isAnswering() const
{
    return m_client && m_client->isReady() && m_client->isIdle() && !m_text;
}

void DispatcherSpeaker::say(const QString &text)
{
    stop();
    if (!m_client) {
        emit refused(text);
        return;
    }
    m_text = Text{text, m_client, 0, false};
    m_client->speak(text);
    m_beginDeadline.start();
}

QString DispatcherSpeaker::stop()
{
    if (!m_text)
        return {};
    const Text stopped = takeText();
    if (stopped.client)
        stopped.client->cancel();
    return stopped.begun ? QString() : stopped.words;
}

// The text said last, no longer waited on.
DispatcherSpeaker::Text DispatcherSpeaker::takeText()
{
    m_beginDeadline.stop();
    return *std::exchange(m_text, std::nullopt);
}

// The text said last, as the daemon numbered it on this connection; 0 while
// it is yet to be numbered.
bool DispatcherSpeaker::isOurs(const SsipClient *client, int messageId) const
{
    return m_text && m_text->client == client && m_text->messageId == messageId;
}

// The daemon took the text but has not begun it: a queue that holds it
// behind another program's speech, or a module that hangs. So that it is
// heard soon, another voice says it. A busy daemon answers the cancel and is
// offered the next text; a hung one leaves it unanswered until the client's
// deadline closes the connection, and the look period restarts here, so that
// at most one text a look period waits on it.
void DispatcherSpeaker::passBy()
{
    m_nextLook.setRemainingTime(kLookPeriodMs);
    emit refused(stop());
}

void DispatcherSpeaker::closed(SsipClient *client)
{
    client->deleteLater();
    // Settled even when a look has replaced the connection since it failed.
    if (m_text && m_text->client == client) {
        const Text lost = takeText();
        if (!lost.begun)
            emit refused(lost.words);
    }
    if (client == m_client && std::exchange(m_lookAgain, false))
        look();
}

// A text the daemon ends without having begun it, as when another client
// cancels it, was never heard.
void DispatcherSpeaker::ended(SsipClient *client, int messageId)
{
    if (!isOurs(client, messageId))
        return;
    const Text text = takeText();
    if (text.begun)
        emit finished();
    else
        emit refused(text.words);
}

}
