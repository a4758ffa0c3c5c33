#pragma once

#include <QByteArray>
#include <QProcess>

// Records what the private sound server's silent output plays, as the
// speakers would get it: 16-bit mono samples at 16 kHz.
class SoundRecorder
{
public:
    static constexpr int kSampleRate = 16000;

    ~SoundRecorder();

    // True once the recording runs. Start the sound server first.
    bool start();
    // The samples recorded since start().
    QByteArray stop();

    // How long the samples sound, in milliseconds: the 10 ms stretches that
    // are not near silence. Pauses between words do not count.
    static int soundMilliseconds(const QByteArray &samples);

private:
    QProcess m_recorder;
};
