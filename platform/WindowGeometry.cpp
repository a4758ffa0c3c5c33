#include "platform/WindowGeometry.h"

#include <QLayout>
#include <QMainWindow>

namespace platform {

namespace {

// The central widget's size as the window's current size gives it, also
// before the window has been shown.
QSize contentSize(const QMainWindow &window)
{
    if (QLayout *layout = window.layout()) {
        layout->invalidate();
        layout->activate();
    }
    return window.centralWidget()->size();
}

// The menu bar and toolbars: what the window has around its content.
QSize chrome(const QMainWindow &window)
{
    return window.size() - contentSize(window);
}

}

int windowTop(const QMainWindow &window)
{
    return window.pos().y();
}

int windowLeft(const QMainWindow &window)
{
    return window.pos().x();
}

int windowWidth(const QMainWindow &window)
{
    return contentSize(window).width();
}

int windowHeight(const QMainWindow &window)
{
    return contentSize(window).height();
}

void setWindowTop(QMainWindow &window, int top)
{
    window.move(window.pos().x(), top);
}

void setWindowLeft(QMainWindow &window, int left)
{
    window.move(left, window.pos().y());
}

void setWindowWidth(QMainWindow &window, int width)
{
    window.resize(width + chrome(window).width(), window.height());
}

void setWindowHeight(QMainWindow &window, int height)
{
    window.resize(window.width(), height + chrome(window).height());
}

QSize windowSurround(const QMainWindow &window)
{
    return window.frameGeometry().size() - contentSize(window);
}

}
