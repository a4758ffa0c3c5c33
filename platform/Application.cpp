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
    if (quitting)
        return true;
    quitting = true;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        auto *window = qobject_cast<AppWindow *>(widget);
        if (window && window->isOpen() && !window->close()) {
            quitting = false;
            return false;
        }
    }
    QCoreApplication::quit();
    return true;
}

}
