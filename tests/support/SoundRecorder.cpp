#include "support/SoundRecorder.h"

#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kStretchSamples = SoundRecorder::kSampleRate / 100;
constexpr int kBytesPerMillisecond = SoundRecorder::kSampleRate * 2 / 1000;
// Longer than the recorder ever takes to pass samples on, however busy the machine.
constexpr int kLongestQuietMs = 10000;
// Well above the dither and hiss of a resampled silence, well below speech.
constexpr int kSilenceLevel = 300;

}

SoundRecorder::~SoundRecorder()
{
    m_recorder.kill();
    m_recorder.waitForFinished();
}

bool SoundRecorder::start()
{
    m_recorder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_sinceStart.start();
    m_recorder.start(QStringLiteral("parec"),
                     {QStringLiteral("--device=silent.monitor"), QStringLiteral("--raw"),
                      QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                      QStringLiteral("--rate=%1").arg(kSampleRate), QStringLiteral("--latency-msec=20")});
    // Nothing played before the first samples come is in the recording, and
    // they take from a few hundredths of a second to two seconds to come.
    return m_recorder.waitForStarted()
           && QTest::qWaitFor([this] { return m_recorder.bytesAvailable() > 0; }, kLongestQuietMs);
}

QByteArray SoundRecorder::stop()
{
    // The recording began after start() was called, so it holds all that was
    // played until now once it is as long as the time since then. A recording
    // that never gets there is judged by what it holds.
    const qint64 untilNow = m_sinceStart.elapsed() * kBytesPerMillisecond;
    static_cast<void>(QTest::qWaitFor(
        [&] { return m_recorder.bytesAvailable() >= untilNow || m_recorder.state() != QProcess::Running; },
        int(untilNow / kBytesPerMillisecond) + kLongestQuietMs));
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
