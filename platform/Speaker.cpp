#include "platform/Speaker.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextToSpeech>

#include <algorithm>

namespace platform {

namespace {

// speech-dispatcher where its daemon runs; else flite, which needs none.
QTextToSpeech *workingEngine(QObject *parent)
{
    QStringList engines = QTextToSpeech::availableEngines();
    const auto rank = [](const QString &engine) {
        return engine == u"speechd" ? 0 : engine == u"flite" ? 1 : 2;
    };
    std::stable_sort(engines.begin(), engines.end(),
                     [&](const QString &a, const QString &b) { return rank(a) < rank(b); });
    for (const QString &engine : engines) {
        auto *tts = new QTextToSpeech(engine, parent);
        if (tts->state() != QTextToSpeech::Error)
            return tts;
        delete tts;
    }
    return new QTextToSpeech(parent);
}

class QtSpeaker final : public Speaker
{
public:
    explicit QtSpeaker(QObject *parent)
        : Speaker(parent)
        , m_engine(workingEngine(this))
    {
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
        system = new QtSpeaker(QCoreApplication::instance());
    return *system;
}

void setSpeaker(Speaker *replacement)
{
    installed = replacement;
}

}
