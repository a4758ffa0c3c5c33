/*
 * Quits the application in two passes over the top-level AppWindows: each open one is first asked
 * whether it may close, and only when none refuses are they all closed and the event loop ended. A
 * file-local flag marks the quit in progress.
 */
#include "platform/Application.h"

#include "platform/AppWindow.h"

#include <QApplication>

namespace platform {

namespace {
bool quitting = false;
}

bool isQuitting()
{
    return quitting;
}

void forgetQuit()
{
    quitting = false;
}

bool quitApplication()
{
    // A nested call while a quit runs returns true at once.
    if (quitting)
        return true;
    quitting = true;
    // Guarded pointers, so a window deleted while another answers is skipped rather than touched.
    QList<QPointer<AppWindow>> windows;
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (auto *window = qobject_cast<AppWindow *>(widget))
            windows << window;
    }
    // Every window answers before any closes, so that a refusal leaves them
    // all as they were, unsaved edits included.
    for (const QPointer<AppWindow> &window : std::as_const(windows)) {
        if (window && window->isOpen() && !window->mayClose()) {
            quitting = false;
            return false;
        }
    }
    for (const QPointer<AppWindow> &window : std::as_const(windows)) {
        if (window && window->isOpen())
            window->closeUnasked();
    }
    QCoreApplication::quit();
    return true;
}

}
