#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The speech synthesiser. Saying a text cuts off any speech in progress; callers
// wait for finished() before they say the next one.
class Speaker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void say(const QString &text) = 0;
    // Looks again for voices that may have come since the speaker last
    // looked, such as a speech daemon started after the program.
    virtual void lookForVoices() {}

signals:
    // The text last said has been spoken, or could not be. Never emitted from
    // inside say(), nor for a text cut off by the next; an engine that falls
    // silent may never emit it, and callers move on by themselves.
    void finished();
    // The text last said is being played, and sounds this long.
    void playing(int milliseconds);
};

// The speaker in use: the system's unless a test installed another. The
// system's speaks through speech-dispatcher where its daemon runs and answers,
// else with the voice built into the program.
Speaker &speaker();
// Installs a speaker without taking ownership; nullptr goes back to the system's.
void setSpeaker(Speaker *replacement);

}
