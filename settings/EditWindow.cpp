#include "settings/EditWindow.h"

EditWindow *EditWindow::instance()
{
    auto *window = platform::singleInstance<EditWindow>();
    if (window)
        window->setWindowTitle(QStringLiteral("EditWindow"));
    return window;
}
