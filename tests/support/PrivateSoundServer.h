#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A PulseAudio server of the test's own whose only output is a silent one.
// Start it before anything asks Qt for an audio device: Qt looks for the sound
// server once, and reaches this one from then on.
class PrivateSoundServer
{
public:
    ~PrivateSoundServer();

    static bool isInstalled();

    // True once the server takes clients.
    bool start();
    // The server goes away, as on a restart or a switch of device.
    void stop();

private:
    QString socketPath() const;

    QTemporaryDir m_runtime;
    QProcess m_daemon;
};
