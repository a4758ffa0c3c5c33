#include "support/SoundRecorder.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kStretchSamples = SoundRecorder::kSampleRate / 100;
// Well above the dither and hiss of a resampled silence, well below speech.
constexpr int kSilenceLevel = 300;

}

SoundRecorder::~SoundRecorder()
{
    stop();
}

bool SoundRecorder::start()
{
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_recorder.start(QStringLiteral("parec"),
                     {QStringLiteral("--device=silent.monitor"), QStringLiteral("--raw"),
                      QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                      QStringLiteral("--rate=%1").arg(kSampleRate), QStringLiteral("--latency-msec=20")});
    return m_recorder.waitForStarted();
}

QByteArray SoundRecorder::stop()
{
    if (m_recorder.state() == QProcess::NotRunning)
        return m_recorder.readAllStandardOutput();
    m_recorder.terminate();
    if (!m_recorder.waitForFinished())
        m_recorder.kill();
    return m_recorder.readAllStandardOutput();
}

int SoundRecorder::soundMilliseconds(const QByteArray &samples)
{
    const auto *data = reinterpret_cast<const qint16 *>(samples.constData());
    const qsizetype count = samples.size() / 2;
    int sounding = 0;
    for (qsizetype start = 0; start + kStretchSamples <= count; start += kStretchSamples) {
        const auto loudest = std::max_element(data + start, data + start + kStretchSamples, [](qint16 a, qint16 b) {
            return std::abs(int(qFromLittleEndian(a))) < std::abs(int(qFromLittleEndian(b)));
        });
        if (std::abs(int(qFromLittleEndian(*loudest))) > kSilenceLevel)
            sounding += 10;
    }
    return sounding;
}
