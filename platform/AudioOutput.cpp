/*
 * Opens a real 16 kHz mono 16-bit sink on the default output, stops it at once, and reports
 * whether it started without error.
 */
#include "platform/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

namespace platform {

bool audioOutputOpens()
{
    QAudioFormat format;
    format.setSampleRate(16000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSink trial(QMediaDevices::defaultAudioOutput(), format);
    const bool opened = trial.start() && trial.error() == QAudio::NoError;
    trial.stop();
    return opened;
}

}
