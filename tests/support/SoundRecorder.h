#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>

// Records what the private sound server's silent output plays, as the
// speakers would get it: 16-bit mono samples at 16 kHz. The recorder passes
// its samples on late when the machine is busy, so both ends wait for them
// rather than for a time.
class SoundRecorder
{
public:
    static constexpr int kSampleRate = 16000;

    ~SoundRecorder();

    // True once the recording runs: its first samples have come, and all that
    // is played from now on is in it. Start the sound server first.
    bool start();
    // The samples of all that was played from start() until now.
    QByteArray stop();

    // How long the samples sound, in milliseconds: the 10 ms stretches that
    // are not near silence. Pauses between words do not count.
    static int soundMilliseconds(const QByteArray &samples);

private:
    QProcess m_recorder;
    QElapsedTimer m_sinceStart;
};
