#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

// What the console reads when it opens, apart from its own switches and the
// hot-button table.
namespace ConsoleSettings {

// The node a first start offers: a public AR-Cluster node of the shipped
// cluster list that takes telnet logins on port 23, since a first start takes
// the node for an AR-Cluster one and sends its hot-button commands.
extern const QString defaultNodeAddress;
extern const QString defaultNodeInfo;

// The connect time-out in milliseconds for a stored time-out in seconds;
// values beyond the 32-bit range stop at its ends.
qint32 connectPeriodFromTimeout(qint32 seconds);

// Fills the shared settings from the preferences, storing the default of each
// one that is missing.
void load();

struct WindowPosition
{
    int top = 0;
    int left = 0;

    friend bool operator==(const WindowPosition &a, const WindowPosition &b)
    {
        return a.top == b.top && a.left == b.left;
    }
};

// On a machine with one screen, brings a stored position back onto it: a top
// below 100 or beyond the screen's available height becomes 100, then a left
// below 0 or beyond its available width becomes 0. With two or more screens
// the position stays as stored.
WindowPosition keepOnSingleScreen(WindowPosition position, int screenCount, QSize available);

// Where the window stands and the size of its content (below its menu bar and
// toolbar), as stored.
struct WindowPlace
{
    WindowPosition position;
    QSize size;

    friend bool operator==(const WindowPlace &a, const WindowPlace &b)
    {
        return a.position == b.position && a.size == b.size;
    }
};

// On a machine with one screen, fits the whole window on it, `around` being
// what the window has around its content (frame, menu bar, toolbar): the
// content shrinks to what the screen holds below a top of 100, then the window
// moves up, and left, as far as it must to end within the screen. With two or
// more screens, or no size reported, the place stays as stored.
WindowPlace fitOnSingleScreen(WindowPlace place, QSize around, int screenCount, QSize available);

}
