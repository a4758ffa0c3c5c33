#include "platform/Speaker.h"

#include "platform/DispatcherSpeaker.h"
#include "platform/FliteSpeaker.h"

#include <QCoreApplication>
#include <QPointer>

namespace platform {

namespace {

// Speaks through speech-dispatcher while its daemon answers. The voice built
// into the program speaks until the daemon has been found, where none runs,
// while the daemon has yet to answer what it was asked last, so that a hung
// engine is passed by, and each text the daemon does not take. A daemon not
// connected is looked for again when asked, and by a text once its look is due.
class SystemSpeaker final : public Speaker
{
public:
    explicit SystemSpeaker(QObject *parent)
        : Speaker(parent)
        , m_flite(new FliteSpeaker(this))
        , m_dispatcher(new DispatcherSpeaker(this))
    {
        for (Speaker *voice : {static_cast<Speaker *>(m_flite), static_cast<Speaker *>(m_dispatcher)})
            connect(voice, &Speaker::finished, this, &Speaker::finished);
        connect(m_flite, &Speaker::playing, this, &Speaker::playing);
        connect(m_dispatcher, &DispatcherSpeaker::refused, m_flite, &FliteSpeaker::say);
    }

    void lookForVoices() override { m_dispatcher->look(); }

    void say(const QString &text) override
    {
        m_dispatcher->lookWhenDue();
        if (m_dispatcher->isAnswering()) {
            m_flite->stop();
            m_dispatcher->say(text);
        } else {
            m_dispatcher->stop();
            m_flite->say(text);
        }
    }

private:
    FliteSpeaker *m_flite;
    DispatcherSpeaker *m_dispatcher;
};

Speaker *installed = nullptr;

}

Speaker &speaker()
{
    if (installed)
        return *installed;
    // Owned by the application, so that the voices end before the application does.
    static QPointer<Speaker> system;
    if (!system)
        system = new SystemSpeaker(QCoreApplication::instance());
    return *system;
}

void setSpeaker(Speaker *replacement)
{
    installed = replacement;
}

}
