#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A peer that misbehaves at speech-dispatcher's address, in a process of its
// own so that its sending costs the program's event loop nothing. While it
// runs, the program's speech finds it and no other.
class SpeechPeer
{
public:
    enum Kind { Silent, Garbage, DiesAtClientName, FloodsALine, FloodsEvents };

    ~SpeechPeer();

    // At a Unix socket, or a TCP address on the loopback; true once it listens.
    bool start(Kind kind, bool overTcp);
    void stop();

    // The bytes the peer got out on each connection it flooded, before the
    // client closed it.
    QList<qint64> flooded();

private:
    QProcess m_process;
    QTemporaryDir m_folder;
    QByteArray m_output;
};
