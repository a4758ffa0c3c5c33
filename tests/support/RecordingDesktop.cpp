/*
 * Is the platform desktop for its lifetime, recording each sound played by name.
 */
#include "support/RecordingDesktop.h"

#include "platform/Sound.h"

RecordingDesktop::RecordingDesktop()
{
    platform::setDesktop(this);
}

RecordingDesktop::~RecordingDesktop()
{
    platform::setDesktop(nullptr);
}

void RecordingDesktop::play(const platform::Sound &sound)
{
    soundsPlayed << sound.name();
}
