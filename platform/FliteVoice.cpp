/*
 * Turns text into 16-bit PCM with flite's built-in voice. Flite and the voice are loaded once, on
 * the first call.
 */
#include "platform/FliteVoice.h"

#include <flite/flite.h>

#include <memory>

// The voice's registration comes with its library and has no header.
extern "C" cst_voice *register_cmu_us_kal16(const char *voxdir);

namespace platform {

namespace {

cst_voice *voice()
{
    // A function-local static is initialised once, on the first call.
    static cst_voice *const loaded = [] {
        flite_init();
        return register_cmu_us_kal16(nullptr);
    }();
    return loaded;
}

}

PcmSound fliteWave(const QString &text)
{
    const std::unique_ptr<cst_wave, void (*)(cst_wave *)> wave(
        flite_text_to_wave(text.toUtf8().constData(), voice()), &delete_wave);
    PcmSound sound;
    // A null wave or one with no samples gives an empty sound with a default format.
    if (!wave || wave->num_samples <= 0)
        return sound;
    sound.format.setSampleRate(wave->sample_rate);
    sound.format.setChannelCount(wave->num_channels);
    sound.format.setSampleFormat(QAudioFormat::Int16);
    // The byte count is samples times channels times two, so 1000 mono samples take 2000 bytes.
    sound.samples = QByteArray(reinterpret_cast<const char *>(wave->samples),
                               qsizetype(wave->num_samples) * wave->num_channels * qsizetype(sizeof(short)));
    return sound;
}

}
