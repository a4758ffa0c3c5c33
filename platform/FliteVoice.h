#pragma once

#include "platform/AiffReader.h"

#include <QString>

namespace platform {

// The text spoken by the voice built into the program (flite's cmu_us_kal16),
// as one whole wave: 16-bit mono samples. Empty when there is nothing to say.
// flite keeps state of its own, so calls must not overlap; the first call
// loads the voice.
PcmSound fliteWave(const QString &text);

}
