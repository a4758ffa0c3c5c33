#include "platform/Speaker.h"

#include "platform/AudioOutput.h"
#include "platform/SpeechEngine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextToSpeech>

#include <algorithm>

namespace platform {

namespace {

// speech-dispatcher where its daemon runs; else flite, which needs none.
QTextToSpeech *workingEngine()
{
    QStringList engines = QTextToSpeech::availableEngines();
    const auto rank = [](const QString &engine) {
        return engine == u"speechd" ? 0 : engine == u"flite" ? 1 : 2;
    };
    std::stable_sort(engines.begin(), engines.end(),
                     [&](const QString &a, const QString &b) { return rank(a) < rank(b); });
    for (const QString &engine : engines) {
        auto *tts = new QTextToSpeech(engine);
        if (tts->state() != QTextToSpeech::Error)
            return tts;
        delete tts;
    }
    return new QTextToSpeech;
}

// Qt's engine, by name.
class QtSpeechEngine final : public SpeechEngine
{
public:
    explicit QtSpeechEngine(QTextToSpeech *engine)
        : m_engine(engine)
    {
        m_engine->setParent(this);
        connect(m_engine, &QTextToSpeech::stateChanged, this, &SpeechEngine::stateChanged);
        connect(m_engine, &QTextToSpeech::errorOccurred, this, &SpeechEngine::errorOccurred);
    }

    void say(const QString &text) override { m_engine->say(text); }
    // speech-dispatcher plays out of our process.
    bool playsInOurProcess() const override { return m_engine->engine() != u"speechd"; }

private:
    QTextToSpeech *m_engine;
};

// Ends each text exactly once, whatever the engine reports. A text's end comes
// as Ready, or as an error and Ready in either order; the second report may
// come after the next text has been handed over, and is that text's own only
// once the engine has been busy with it. After an error the text ends at the
// Ready that follows, when the engine is done with it: Qt 6.4's flite, handed
// the next text sooner, now and then crashes on the sink it is tearing down.
// Reports are taken as they come and finished() follows later, only while no
// other text has been said since.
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
        connect(m_engine, &SpeechEngine::errorOccurred, this, &EngineSpeaker::errorReported);
    }

    void say(const QString &text) override
    {
        if (m_saying) // cut off: its end may still be reported, either way
            m_readyMayFollow = m_errorMayFollow = true;
        ++m_textNumber;
        m_saying = true;
        m_engineBusy = false;
        m_failed = false;
        // Handed a text only while an output opens: Qt 6.4's flite crashes on
        // the sink it has just deleted when the output fails to start.
        if (m_engine->playsInOurProcess() && !audioOutputOpens())
            endText();
        else
            m_engine->say(text);
    }

private:
    void engineBusyWithText()
    {
        m_engineBusy = true;
        m_readyMayFollow = m_errorMayFollow = false; // whatever comes now is this text's
    }

    void readyReported()
    {
        const bool fromTheTextBefore = !m_engineBusy && !m_failed && m_readyMayFollow;
        m_readyMayFollow = false;
        if (fromTheTextBefore || !m_saying)
            return;
        m_errorMayFollow = !m_failed;
        endText();
    }

    // A text that fails waits for its Ready; an engine that sends none leaves
    // it to the caller's patience.
    void errorReported()
    {
        const bool fromTheTextBefore = !m_engineBusy && m_errorMayFollow;
        m_errorMayFollow = false;
        if (!fromTheTextBefore && m_saying)
            m_failed = true;
    }

    void endText()
    {
        m_saying = false;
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
    bool m_engineBusy = false; // with the text said last
    bool m_failed = false; // the text said last
    bool m_readyMayFollow = false; // from the text before
    bool m_errorMayFollow = false;
};

Speaker *installed = nullptr;

}

Speaker &speaker()
{
    if (installed)
        return *installed;
    // Owned by the application, so that the engine ends before the application does.
    static QPointer<Speaker> system;
    if (!system)
        system = newSpeaker(new QtSpeechEngine(workingEngine()), QCoreApplication::instance());
    return *system;
}

Speaker *newSpeaker(const QString &engine, QObject *parent)
{
    return newSpeaker(new QtSpeechEngine(new QTextToSpeech(engine)), parent);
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
