#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <optional>

namespace platform {

// Sound samples ready for an audio output: signed 16-bit or unsigned 8-bit
// samples in the machine's byte order, channels interleaved.
struct PcmSound
{
    QAudioFormat format;
    QByteArray samples;
};

// Reads an AIFF file of 8-bit or 16-bit PCM samples. Nothing for anything
// else, damaged or cut short.
std::optional<PcmSound> readAiff(const QByteArray &fileBytes);

}
