#include "platform/Speaker.h"

#include "platform/SpeechEngine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextToSpeech>

#include <memory>
#include <utility>

namespace platform {

namespace {

// speech-dispatcher, where its daemon runs.
class SpeechDispatcher final : public SpeechEngine
{
public:
    explicit SpeechDispatcher(QTextToSpeech *engine)
        : m_engine(engine)
    {
        m_engine->setParent(this);
        connect(m_engine, &QTextToSpeech::stateChanged, this, &SpeechEngine::stateChanged);
        connect(m_engine, &QTextToSpeech::errorOccurred, this, &SpeechEngine::errorOccurred);
    }

    // Nothing where the daemon does not answer.
    static SpeechDispatcher *ifRunning()
    {
        if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
            return nullptr;
        auto engine = std::make_unique<QTextToSpeech>(QStringLiteral("speechd"));
        if (engine->state() == QTextToSpeech::Error)
            return nullptr;
        return new SpeechDispatcher(engine.release());
    }

    void say(const QString &text) override { m_engine->say(text); }

private:
    QTextToSpeech *m_engine;
};

// Ends each text exactly once: at the engine's Ready or error. Until the
// engine is busy with a text, a Ready that follows a text cut off belongs to
// that one.
class EngineSpeaker final : public Speaker
{
public:
    EngineSpeaker(SpeechEngine *engine, QObject *parent)
        : Speaker(parent)
        , m_engine(engine)
    {
        m_engine->setParent(this);
        connect(m_engine, &SpeechEngine::stateChanged, this, [this](QTextToSpeech::State state) {
            if (state == QTextToSpeech::Speaking)
                engineBusyWithText();
            else if (state == QTextToSpeech::Ready)
                readyReported();
        });
        // The Error state comes with errorOccurred, which alone counts.
        connect(m_engine, &SpeechEngine::errorOccurred, this, &EngineSpeaker::endText);
    }

    void say(const QString &text) override
    {
        if (m_saying) // cut off: its Ready may follow
            m_readyOfTheTextBefore = true;
        ++m_textNumber;
        m_saying = true;
        m_engine->say(text);
    }

private:
    void engineBusyWithText()
    {
        m_readyOfTheTextBefore = false; // whatever comes now is this text's
    }

    void readyReported()
    {
        if (!std::exchange(m_readyOfTheTextBefore, false))
            endText();
    }

    void endText()
    {
        if (!std::exchange(m_saying, false))
            return;
        // Never from inside say(): the engine may report from inside its own.
        const quint64 ended = m_textNumber;
        QMetaObject::invokeMethod(
            this,
            [this, ended] {
                if (ended == m_textNumber)
                    emit finished();
            },
            Qt::QueuedConnection);
    }

    SpeechEngine *m_engine;
    quint64 m_textNumber = 0;
    bool m_saying = false;
    bool m_readyOfTheTextBefore = false; // may still come
};

Speaker *installed = nullptr;

}

Speaker &speaker()
{
    if (installed)
        return *installed;
    // Owned by the application, so that the engine ends before the application does.
    static QPointer<Speaker> system;
    if (!system) {
        QObject *application = QCoreApplication::instance();
        SpeechEngine *dispatcher = SpeechDispatcher::ifRunning();
        system = dispatcher ? newSpeaker(dispatcher, application) : newFliteSpeaker(application);
    }
    return *system;
}

Speaker *newSpeaker(SpeechEngine *engine, QObject *parent)
{
    return new EngineSpeaker(engine, parent);
}

void setSpeaker(Speaker *replacement)
{
    installed = replacement;
}

}
