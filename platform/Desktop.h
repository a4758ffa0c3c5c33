#pragma once

#include <QString>
#include <QUrl>

class QSize;

namespace platform {

class Sound;

// What the desktop does that a headless test cannot see or hear. The application
// talks to the real desktop; tests install a recorder in its place.
class Desktop
{
public:
    virtual ~Desktop() = default;

    virtual void showMessage(const QString &text) = 0; // modal; returns when dismissed
    virtual void beep() = 0;
    virtual void play(const Sound &sound) = 0;
    virtual void openUrl(const QUrl &url) = 0;
    virtual int screenCount() const = 0;
    virtual QSize firstScreenAvailableSize() const = 0;
};

// The desktop in use; the Qt one unless a test installed another.
Desktop &desktop();
// Installs a desktop without taking ownership; nullptr goes back to Qt's.
void setDesktop(Desktop *replacement);

}
