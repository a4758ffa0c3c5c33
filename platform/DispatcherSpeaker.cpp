#include "platform/DispatcherSpeaker.h"

#include "platform/DispatcherAddress.h"
#include "platform/SsipClient.h"

#include <utility>

namespace platform {

DispatcherSpeaker::DispatcherSpeaker(QObject *parent)
    : Speaker(parent)
{
    look();
}

void DispatcherSpeaker::look()
{
    if (m_client && !m_client->isClosed()) {
        // The look under way may have begun before the daemon came.
        m_lookAgain = !m_client->isReady();
        return;
    }
    m_nextLook.setRemainingTime(kLookPeriodMs);
    const std::optional<DispatcherAddress> address = DispatcherAddress::fromEnvironment();
    if (!address)
        return;

    SsipClient *client = new SsipClient(this);
    m_client = client;
    connect(client, &SsipClient::ready, this, [this] { m_lookAgain = false; });
    connect(client, &SsipClient::closed, this, [this, client] { closed(client); });
    connect(client, &SsipClient::queued, this, [this](int messageId) {
        if (m_text && !m_text->messageId)
            m_text->messageId = messageId;
    });
    connect(client, &SsipClient::began, this, [this](int messageId) {
        if (m_text && m_text->messageId == messageId)
            m_text->begun = true;
    });
    connect(client, &SsipClient::ended, this, &DispatcherSpeaker::ended);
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
    m_text = Text{text, 0, false};
    m_client->speak(text);
}

QString DispatcherSpeaker::stop()
{
    if (!m_text)
        return {};
    const Text stopped = *std::exchange(m_text, std::nullopt);
    if (m_client)
        m_client->cancel();
    return stopped.begun ? QString() : stopped.words;
}

void DispatcherSpeaker::closed(SsipClient *client)
{
    client->deleteLater();
    if (client != m_client)
        return;
    if (m_text && !m_text->begun)
        emit refused(m_text->words);
    m_text.reset();
    if (std::exchange(m_lookAgain, false))
        look();
}

// A text the daemon ends without having begun it, as when another client
// cancels it, was never heard.
void DispatcherSpeaker::ended(int messageId)
{
    if (!m_text || m_text->messageId != messageId)
        return;
    const Text text = *std::exchange(m_text, std::nullopt);
    if (text.begun)
        emit finished();
    else
        emit refused(text.words);
}

}
