#pragma once

#include <QString>
#include <QUrl>

class QSize;

namespace platform {

class Sound;

// A modal message dialog: a message, an explanation below it, an icon and up
// to three buttons. The confirm button is the default one and shows the
// platform's standard caption.
struct MessageDialog
{
    enum class Icon { Note, Caution, Stop, Question };

    QString title;
    QString message;
    QString explanation;
    Icon icon = Icon::Note;
    QString alternateCaption; // empty: no alternate button
    bool cancelVisible = false;
};

enum class DialogButton { Confirm, Alternate, Cancel };

// What the desktop does that a headless test cannot see or hear. The application
// talks to the real desktop; tests install a recorder in its place.
class Desktop
{
public:
    virtual ~Desktop() = default;

    virtual void showMessage(const QString &text) = 0; // modal; returns when dismissed
    // Modal; returns the button pressed. A desktop that cannot ask declines.
    virtual DialogButton showMessageDialog(const MessageDialog &) { return DialogButton::Cancel; }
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
