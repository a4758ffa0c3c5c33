// The yardstick for the application's start-up: an empty main window with a
// menu bar, and nothing else.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Empty"));
    for (const char *title : {"File", "Edit", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    window.resize(734, 563);
    window.show();
    return QApplication::exec();
}
