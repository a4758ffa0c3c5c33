/*
 * Is the platform speaker for its lifetime, unset when destroyed.
 */
#include "support/RecordingSpeaker.h"

RecordingSpeaker::RecordingSpeaker()
{
    platform::setSpeaker(this);
}

RecordingSpeaker::~RecordingSpeaker()
{
    platform::setSpeaker(nullptr);
}
