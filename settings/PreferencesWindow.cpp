#include "settings/PreferencesWindow.h"

PreferencesWindow *PreferencesWindow::instance()
{
    auto *window = platform::singleInstance<PreferencesWindow>();
    if (window)
        window->setWindowTitle(QStringLiteral("PreferencesWindow"));
    return window;
}
