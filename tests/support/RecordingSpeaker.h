#pragma once

#include "platform/Speaker.h"

#include <QStringList>

// Stands in for the speech synthesiser while it is alive and records what it
// was asked to say; finish() plays the engine reporting the end of a text.
class RecordingSpeaker final : public platform::Speaker
{
    Q_OBJECT
public:
    RecordingSpeaker();
    ~RecordingSpeaker() override;

    void say(const QString &text) override { said << text; }
    void finish() { emit finished(); }

    QStringList said;
};
