#pragma once

#include <QObject>
#include <QString>
#include <QTextToSpeech>

namespace platform {

// A text-to-speech engine as a speaker drives it. Its reports need not keep to
// one per text: Qt 6.4's flite reports a text it fails on as an error and then
// as Ready, and, since it works on a thread of its own, that Ready may come
// after the next text has been handed to it.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void say(const QString &text) = 0;
    // Whether the voice plays in our process, and so needs an output that opens.
    virtual bool playsInOurProcess() const = 0;

signals:
    void stateChanged(QTextToSpeech::State state);
    void errorOccurred();
};

}
