#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A peer that misbehaves at speech-dispatcher's address, in a process of its
// own so that its sending costs the program's event loop nothing. While it
// runs, the program's speech finds it and no other.
class SpeechPeer
{
public:
    enum Kind {
        Silent,
        Garbage,
        DiesAtClientName,
        FloodsALine,
        FloodsEvents,
        NeverBegins,
        BeginsThenDies,
        BeginsNeverEnds,
        StallsAfterItsReplyToAText,
        HoldsItsReplyToAText,
        TellsACancelLate,
    };

    ~SpeechPeer();

    // At a Unix socket, or a TCP address on the loopback; true once it listens.
    bool start(Kind kind, bool overTcp);
    void stop();

    // Whether it answers as a daemon until a text comes.
    static bool takesTexts(Kind kind);

    // The bytes the peer got out on each connection it flooded, before the
    // client closed it.
    QList<qint64> flooded();
    // How many times a client sent this command, such as "SPEAK".
    int received(const QByteArray &command);
    // How many texts it has had whole, words and end.
    int wholeTexts();
    // How many texts it has begun to speak.
    int begun();
    // A peer that holds its replies to texts sends them now.
    void releaseReplies();
    // Until a peer that stalls has stalled and answered what came meanwhile,
    // up to the client's going, with the event loop running; at most 10 s.
    // Any other peer, at once.
    void waitUntilAwake();

private:
    // The lines the peer has printed, a new one each first.
    QList<QByteArray> report();

    Kind m_kind = Silent;
    QProcess m_process;
    QTemporaryDir m_folder;
    QByteArray m_output;
};
