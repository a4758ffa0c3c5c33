#pragma once

#include <QPixmap>

#include <memory>

namespace platform {
class Sound;
}

// The application's pictures and sounds, each read from its file in the
// resources folder at its first use and kept for the rest of the run.

// Pictures: null when the file cannot be read, and then tried again at the
// next call. All but smallgreyglobe draw their white as transparent.
const QPixmap &smallglobe();
const QPixmap &smallgreyglobe();
const QPixmap &newpadlock();
const QPixmap &SpeakerON();
const QPixmap &SpeakerOFF();

using SoundHandle = std::shared_ptr<const platform::Sound>;

// Sounds: nothing when the file cannot be read. Each is tried once per run.
SoundHandle Clickdn();
SoundHandle Slide();
SoundHandle Frog();

// Plays the sound through the desktop; playing nothing does nothing.
void playSound(const SoundHandle &sound);

// Plays one of the sounds above while sound effects are on. It takes the
// accessor, not the sound, so that with effects off no sound file is read.
void playSoundEffect(SoundHandle (*sound)());

// Shut-down: lets go of the kept sounds, Clickdn first, then Slide, then Frog.
void releaseSounds();

// Forgets every kept picture and sound, as at the start of a run. Tests share
// one process and need a fresh run each.
void resetResourceCaches();
