#pragma once

#include <QObject>
#include <QString>
#include <QTextToSpeech>

namespace platform {

// A text-to-speech engine that speaks outside our process, as a speaker
// drives it. It reports from a thread of its own, so a report may reach us
// after the next text has been handed over: cutting a text off reports Ready
// for it, which may come before the engine is busy with the next one.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void say(const QString &text) = 0;

signals:
    void stateChanged(QTextToSpeech::State state);
    void errorOccurred();
};

}
