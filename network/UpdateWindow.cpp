#include "network/UpdateWindow.h"

#include <QTimer>

UpdateWindow *UpdateWindow::instance()
{
    return platform::singleInstance<UpdateWindow>();
}

void UpdateWindow::layoutWindow()
{
    setWindowTitle(QStringLiteral("Update"));
}

void UpdateWindow::eventOpen()
{
    QTimer::singleShot(0, this, &QWidget::close);
}
