#pragma once

#include <QObject>
#include <QString>

namespace platform {

class SpeechEngine;

// The speech synthesiser. Saying a text cuts off any speech in progress; callers
// wait for finished() before they say the next one.
class Speaker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void say(const QString &text) = 0;

signals:
    // The text last said has been spoken, or could not be. Never emitted from
    // inside say(), nor for a text cut off by the next; an engine that falls
    // silent may never emit it, and callers move on by themselves.
    void finished();
};

// The speaker in use: the system's unless a test installed another.
Speaker &speaker();
// A speaker with the voice built into the program, played by our own output.
Speaker *newFliteSpeaker(QObject *parent);
// A speaker on the given engine, which it takes over.
Speaker *newSpeaker(SpeechEngine *engine, QObject *parent);
// Installs a speaker without taking ownership; nullptr goes back to the system's.
void setSpeaker(Speaker *replacement);

}
