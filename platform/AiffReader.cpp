#include "platform/AiffReader.h"

#include "platform/BigEndianCursor.h"

#include <QtEndian>

#include <algorithm>

#include <cmath>

namespace platform {

namespace {

constexpr quint32 fourCC(const char (&code)[5])
{
    return quint32(quint8(code[0])) << 24 | quint32(quint8(code[1])) << 16
            | quint32(quint8(code[2])) << 8 | quint32(quint8(code[3]));
}

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
constexpr int kMaxChannels = 8;

struct CommonChunk
{
    int channels = 0;
    quint32 frames = 0;
    int bytesPerSample = 0;
    int sampleRate = 0;
};

// The sample rate is an 80-bit IEEE extended number: sign and 15-bit exponent,
// then a 64-bit mantissa with an explicit integer bit. Zero when it is no
// sample rate we can play.
int readExtendedSampleRate(BigEndianCursor &in)
{
    const quint16 signAndExponent = in.u16();
    const quint64 mantissa = quint64(in.u32()) << 32 | in.u32();
    if (signAndExponent & 0x8000)
        return 0;
    const int exponent = int(signAndExponent & 0x7FFF) - 16383 - 63;
    const double rate = std::ldexp(double(mantissa), exponent);
    if (!(rate >= kMinSampleRate && rate <= kMaxSampleRate))
        return 0;
    return int(std::lround(rate));
}

std::optional<CommonChunk> readCommonChunk(BigEndianCursor in)
{
    CommonChunk common;
    common.channels = in.s16();
    common.frames = in.u32();
    const int sampleBits = in.s16();
    common.sampleRate = readExtendedSampleRate(in);
    // Samples of up to 8 bits take one byte, up to 16 bits two.
    common.bytesPerSample = sampleBits >= 1 && sampleBits <= 8 ? 1 : sampleBits >= 9 && sampleBits <= 16 ? 2 : 0;
    if (!in.ok() || common.channels < 1 || common.channels > kMaxChannels || common.bytesPerSample == 0
        || common.sampleRate == 0)
        return std::nullopt;
    return common;
}

// AIFF samples are big-endian and signed; audio outputs take 8-bit samples
// unsigned and 16-bit ones in the machine's order.
QByteArray toOutputSamples(const char *aiffSamples, qsizetype size, int bytesPerSample)
{
    QByteArray samples(aiffSamples, size);
    if (bytesPerSample == 1) {
        for (char &sample : samples)
            sample = char(quint8(sample) ^ 0x80);
    } else {
        qFromBigEndian<qint16>(aiffSamples, size / 2, samples.data());
    }
    return samples;
}

}

std::optional<PcmSound> readAiff(const QByteArray &fileBytes)
{
    BigEndianCursor file(fileBytes);
    if (file.u32() != fourCC("FORM"))
        return std::nullopt;
    // The FORM's own size bounds its chunks; a file cut short bounds them sooner.
    const qint64 formSize = file.u32();
    BigEndianCursor form = file.part(std::min<qint64>(formSize, file.remaining()));
    if (form.u32() != fourCC("AIFF") || !form.ok())
        return std::nullopt;

    std::optional<CommonChunk> common;
    const char *soundData = nullptr;
    qsizetype soundDataSize = 0;
    while (form.remaining() >= 8) {
        const quint32 id = form.u32();
        const quint32 size = form.u32();
        BigEndianCursor chunk = form.part(size);
        if (!form.ok())
            return std::nullopt;
        if (size % 2 && form.remaining() > 0)
            form.skip(1); // chunks are padded to even sizes
        if (id == fourCC("COMM")) {
            common = readCommonChunk(chunk);
            if (!common)
                return std::nullopt;
        } else if (id == fourCC("SSND")) {
            const quint32 offset = chunk.u32();
            chunk.u32(); // block size
            chunk.skip(offset);
            soundDataSize = chunk.remaining();
            soundData = chunk.take(soundDataSize);
            if (!soundData)
                return std::nullopt;
        }
    }
    if (!common || !soundData)
        return std::nullopt;

    const qint64 bytes = qint64(common->frames) * common->channels * common->bytesPerSample;
    if (bytes > soundDataSize)
        return std::nullopt; // cut short
    PcmSound sound;
    sound.format.setSampleRate(common->sampleRate);
    sound.format.setChannelCount(common->channels);
    sound.format.setSampleFormat(common->bytesPerSample == 1 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    sound.samples = toOutputSamples(soundData, qsizetype(bytes), common->bytesPerSample);
    return sound;
}

}
