/*
 * Creates the application, runs the start-up sequence and the event loop, then releases resources
 * and returns the loop's status.
 */
#include "core/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brevorn"));
    startApplication();
    const int status = QApplication::exec();
    finishApplication();
    return status;
}
