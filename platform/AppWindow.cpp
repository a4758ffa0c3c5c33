#include "platform/AppWindow.h"

#include "platform/Application.h"

#include <QCloseEvent>
#include <QEventLoop>

namespace platform {

namespace {
QPointer<AppWindow> lastActivated;
}

AppWindow::AppWindow(QWidget *parent)
    : QMainWindow(parent), m_content(new QWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(m_content);
}

AppWindow::~AppWindow()
{
    endModalLoop();
}

void AppWindow::build()
{
    layoutWindow();
    createControls();
    eventOpen();
}

void AppWindow::showInFront()
{
    show();
    raise();
    activateWindow();
}

void AppWindow::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    if (!isOpen() || isHidden())
        return;
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec();
}

void AppWindow::closeUnasked()
{
    m_asked = true;
    close();
}

AppWindow *AppWindow::front()
{
    return lastActivated && lastActivated->isOpen() ? lastActivated.data() : nullptr;
}

void AppWindow::closeEvent(QCloseEvent *event)
{
    if (!m_open) {
        event->accept();
        return;
    }
    if (!m_asked && eventCancelClose()) {
        event->ignore();
        return;
    }
    m_open = false;
    event->accept();
    eventClose();
    endModalLoop();
}

void AppWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    endModalLoop();
}

bool AppWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        lastActivated = this;
        eventActivate();
    } else if (event->type() == QEvent::WindowDeactivate) {
        eventDeactivate();
    }
    return QMainWindow::event(event);
}

void AppWindow::endModalLoop()
{
    if (m_modalLoop)
        m_modalLoop->quit();
}

}
