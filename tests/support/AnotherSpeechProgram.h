#pragma once

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

#include <functional>

// Another program at a speech-dispatcher daemon, as a screen reader is: it
// reads a long text at the priority of a message, which the daemon speaks
// before any later message of the same priority, ours among them.
class AnotherSpeechProgram
{
public:
    // True once the daemon has begun the text.
    bool startReading(const QString &daemonSocketPath);
    // Whether the daemon speaks the text still.
    bool isReading();
    // Stops the text, as its program would, and true once the daemon has:
    // with STOP, not with a cancel, so that the daemon's cancels are all the
    // program's under test.
    bool stopReading();

private:
    bool ask(const QByteArray &lines, const QByteArray &lineOfTheAnswer);
    bool readUntil(const std::function<bool()> &done);

    QLocalSocket m_socket;
    QByteArray m_received = "\n"; // every line read, each after a line feed
    qsizetype m_answered = 0; // the lines read up to here have answered
};
