#include "platform/Speaker.h"

#include "platform/AudioOutput.h"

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

// An engine that plays its voice in our process is handed a text only while an
// output opens: Qt 6.4's flite crashes on the sink it has just deleted when
// the output fails to start. speech-dispatcher plays out of our process.
class QtSpeaker final : public Speaker
{
public:
    QtSpeaker(QTextToSpeech *engine, QObject *parent)
        : Speaker(parent)
        , m_engine(engine)
        , m_playsInOurProcess(engine->engine() != u"speechd")
    {
        m_engine->setParent(this);
        // Queued: an engine may report from inside its say().
        connect(m_engine, &QTextToSpeech::stateChanged, this,
                [this](QTextToSpeech::State state) {
                    if (state == QTextToSpeech::Ready)
                        endUtterance();
                },
                Qt::QueuedConnection);
        connect(m_engine, &QTextToSpeech::errorOccurred, this, &QtSpeaker::endUtterance,
                Qt::QueuedConnection);
    }

    void say(const QString &text) override
    {
        m_saying = true;
        if (m_playsInOurProcess && !audioOutputOpens())
            QMetaObject::invokeMethod(this, &QtSpeaker::endUtterance, Qt::QueuedConnection);
        else
            m_engine->say(text);
    }

private:
    void endUtterance()
    {
        if (!m_saying)
            return;
        m_saying = false;
        emit finished();
    }

    QTextToSpeech *m_engine;
    const bool m_playsInOurProcess;
    bool m_saying = false;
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
        system = new QtSpeaker(workingEngine(), QCoreApplication::instance());
    return *system;
}

Speaker *newSpeaker(const QString &engine, QObject *parent)
{
    return new QtSpeaker(new QTextToSpeech(engine), parent);
}

void setSpeaker(Speaker *replacement)
{
    installed = replacement;
}

}
