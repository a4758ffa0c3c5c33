#pragma once

#include "platform/Speaker.h"

#include <QStringList>

// Stands in for the speech synthesiser while it is alive and records what it
// was asked to say; finish() and play() act the engine reporting the end of a
// text and the length of the one it plays.
class RecordingSpeaker final : public platform::Speaker
{
    Q_OBJECT
public:
    RecordingSpeaker();
    ~RecordingSpeaker() override;

    void say(const QString &text) override { said << text; }
    void finish() { emit finished(); }
    void play(int milliseconds) { emit playing(milliseconds); }

    QStringList said;
};
