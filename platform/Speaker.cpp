#include "platform/Speaker.h"

#include "platform/DispatcherSpeaker.h"
#include "platform/FliteSpeaker.h"

#include <QCoreApplication>
#include <QPointer>

#include <utility>

namespace platform {

namespace {

// Speaks through speech-dispatcher while its daemon answers. The voice built
// into the program speaks until the daemon has been found, where none runs,
// while the daemon has yet to answer what it was asked last, as while it is
// told to cancel a text it did not begin in time, and each text the daemon
// took but did not begin: one passed by is said before the text that passed
// it. A daemon not connected is looked for again when asked, and by a text
// once its look is due.
class SystemSpeaker final : public Speaker
{
public:
    explicit SystemSpeaker(QObject *parent)
        : Speaker(parent)
        , m_flite(new FliteSpeaker(this))
        , m_dispatcher(new DispatcherSpeaker(this))
    {
        connect(m_dispatcher, &Speaker::finished, this, &Speaker::finished);
        connect(m_flite, &Speaker::finished, this, [this] {
            if (m_builtInNext.isEmpty())
                emit finished();
            else
                m_flite->say(std::exchange(m_builtInNext, {}));
        });
        connect(m_flite, &Speaker::playing, this, &Speaker::playing);
        connect(m_dispatcher, &DispatcherSpeaker::refused, m_flite, &FliteSpeaker::say);
    }

    void lookForVoices() override { m_dispatcher->look(); }

    void say(const QString &text) override
    {
        m_dispatcher->lookWhenDue();
        m_builtInNext.clear();
        if (m_dispatcher->isAnswering()) {
            m_flite->stop();
            m_dispatcher->say(text);
            return;
        }
        const QString unheard = m_dispatcher->stop();
        if (unheard.isEmpty()) {
            m_flite->say(text);
        } else {
            m_flite->say(unheard);
            m_builtInNext = text;
        }
    }

private:
    FliteSpeaker *m_flite;
    DispatcherSpeaker *m_dispatcher;
    QString m_builtInNext; // once the built-in voice has said what it says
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
