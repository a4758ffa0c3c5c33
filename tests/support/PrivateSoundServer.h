#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A PulseAudio server of the test's own whose only output is a silent one,
// kept busy as a device in use is.
// Start it before anything asks Qt for an audio device: Qt looks for the sound
// server once, and reaches this one from then on.
class PrivateSoundServer
{
public:
    ~PrivateSoundServer();

    static bool isInstalled();
    // Whether Qt's default output takes a stream now. After the server has
    // gone, Qt goes on naming the output it knew, so only opening one tells.
    static bool outputOpens();

    // True once the server takes clients.
    bool start();
    // The server goes away, as on a restart or a switch of device.
    void stop();

private:
    QString socketPath() const;
    bool keepOutputAwake();

    QTemporaryDir m_runtime;
    QProcess m_daemon;
    QProcess m_silence;
};
