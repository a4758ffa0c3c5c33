#pragma once

#include "platform/Desktop.h"

#include <QSize>
#include <QStringList>
#include <QUrl>

// Stands in for the desktop while it is alive and records what the code asked of it.
class RecordingDesktop final : public platform::Desktop
{
public:
    RecordingDesktop();
    ~RecordingDesktop() override;

    void showMessage(const QString &text) override { messages << text; }
    platform::DialogButton showMessageDialog(const platform::MessageDialog &dialog) override
    {
        dialogs << dialog;
        return dialogAnswer;
    }
    void beep() override { ++beeps; }
    void play(const platform::Sound &sound) override;
    void openUrl(const QUrl &url) override { urls << url; }
    int screenCount() const override { return screens; }
    QSize firstScreenAvailableSize() const override { return screenSize; }

    QStringList messages;
    QList<platform::MessageDialog> dialogs;
    platform::DialogButton dialogAnswer = platform::DialogButton::Cancel; // what every dialog answers
    int beeps = 0;
    QStringList soundsPlayed; // by sound name
    QList<QUrl> urls;
    int screens = 1;
    QSize screenSize{1920, 1050};
};
