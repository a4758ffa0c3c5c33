#pragma once

#include "platform/Speaker.h"

#include <QPointer>
#include <QThreadPool>

namespace platform {

class Playback;
struct PcmSound;

// Speaks with the voice built into the program: each text is synthesised
// whole, away from the event loop, and played through the same output as the
// sounds. A text ends once, when its playback has ended or cannot start; a
// text said over or stopped is cut off and never ends.
class FliteSpeaker final : public Speaker
{
    Q_OBJECT
public:
    explicit FliteSpeaker(QObject *parent = nullptr);

    void say(const QString &text) override;
    void stop();

private:
    void play(quint64 number, const PcmSound &wave);

    quint64 m_textNumber = 0; // of the text said last
    QPointer<Playback> m_playback;
    // Last, so that it is gone, its texts synthesised, before the rest goes.
    QThreadPool m_synthesis;
};

}
