#pragma once

#include "platform/Application.h"
#include "platform/MenuModel.h"

#include <QMainWindow>
#include <QPointer>

class QEventLoop;

namespace platform {

// Base of every window: builds itself through fixed hooks (layout, then
// controls, then the open handler), offers a modal show that keeps events
// flowing, asks before it closes and carries its own menu handlers.
class AppWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit AppWindow(QWidget *parent = nullptr);
    ~AppWindow() override;

    // Runs layoutWindow(), createControls() and then eventOpen().
    void build();

    // Shows the window and brings it to the front, unless a modal window is up
    // and this one is not modal: then it stays behind.
    void showInFront();

    // Shows the window modally and returns once it has been hidden or closed.
    // Timers and sockets keep running meanwhile.
    void showModal();

    // False from the moment the window has accepted a close.
    bool isOpen() const { return m_open; }

    // A close in two steps, for a quit that must ask every window before any
    // of them closes: the window's question alone, true when it agrees; then
    // the close itself, which does not ask again.
    bool mayClose() { return !eventCancelClose(); }
    void closeUnasked();

    MenuHandlers &menuHandlers() { return m_menuHandlers; }
    virtual void eventEnableMenuItems() {}

    // The window most recently made active, while it is open.
    static AppWindow *front();

protected:
    virtual void layoutWindow() {}
    virtual void createControls() {}
    virtual void eventOpen() {}
    // True refuses the close.
    virtual bool eventCancelClose() { return false; }
    virtual void eventClose() {}
    virtual void eventActivate() {}
    virtual void eventDeactivate() {}

    // The area the controls are placed on, in content coordinates.
    QWidget *content() const { return m_content; }

    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    void endModalLoop();

    QWidget *m_content;
    MenuHandlers m_menuHandlers;
    // Follows the loop's life: however the modal display ends, nothing is
    // left that a later close could reach.
    QPointer<QEventLoop> m_modalLoop;
    bool m_open = true;
    bool m_asked = false; // the quit has had its answer
};

// Whether a window may be created while the application quits: only one
// that takes part in the quit itself, such as a question asked before it.
enum class WhileQuitting { Refuse, Create };

// The single-instance accessor every window class uses: returns the open
// window, or creates and builds one. While the application quits no window is
// created anew, unless the class asks for it, and the accessor returns nullptr.
template <class W>
W *singleInstance(WhileQuitting whileQuitting = WhileQuitting::Refuse)
{
    static QPointer<W> instance;
    if (instance && instance->isOpen())
        return instance;
    if (isQuitting() && whileQuitting == WhileQuitting::Refuse)
        return nullptr;
    instance = new W;
    instance->build();
    return instance;
}



}
