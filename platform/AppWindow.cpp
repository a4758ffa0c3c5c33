/*
 * Gives every window a common life. build runs the hooks in a fixed order. closeEvent asks
 * eventCancelClose once, marks the window closed, runs eventClose and ends any modal loop.
 * showModal runs a nested event loop that ends when the window closes, is hidden or is destroyed.
 * lastActivated, shared by all windows, remembers the most recently active one for front().
 */
#include "platform/AppWindow.h"

#include "platform/Application.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>

#include <algorithm>

namespace platform {

namespace {

QPointer<AppWindow> lastActivated;

// A modal window that waits for an answer: one that is closing waits for none.
bool modalWindowIsUpBesides(const QWidget *window)
{
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [window](QWidget *other) {
        const auto *appWindow = qobject_cast<AppWindow *>(other);
        const bool closing = appWindow && !appWindow->isOpen();
        // A window that is closing is left out, so its modality no longer keeps others behind it.
        return other != window && other->isVisible() && other->isModal() && !closing;
    });
}

}

AppWindow::AppWindow(QWidget *parent)
    : QMainWindow(parent), m_content(new QWidget(this))
{
    // An accepted close deletes the window, and QPointers to it then turn null.
    setAttribute(Qt::WA_DeleteOnClose);
    setCentralWidget(m_content);
}

AppWindow::~AppWindow()
{
    // A window destroyed while shown modally still lets showModal return.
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
    // Nothing but another modal window comes over a modal one, whose buttons
    // must stay in sight.
    if (!isModal() && modalWindowIsUpBesides(this))
        return;
    raise();
    activateWindow();
}

void AppWindow::showModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    // If the window was closed or hidden during show(), no loop is started, since nothing would
    // end it.
    if (!isOpen() || isHidden())
        return;
    QEventLoop loop;
    // The QPointer turns null once the loop is destroyed on return, so a later close cannot reach
    // it.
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
    // A second close is accepted without asking again or running eventClose twice.
    if (!m_open) {
        event->accept();
        return;
    }
    // After closeUnasked the question was already answered through mayClose, so it is not asked
    // again.
    if (!m_asked && eventCancelClose()) {
        event->ignore();
        return;
    }
    // Cleared before eventClose runs, so its handlers and singleInstance already see the window as
    // closed.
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
        // This is never cleared; front() checks isOpen, and the QPointer turns null on deletion.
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
