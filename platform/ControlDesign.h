#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

namespace platform {

// Names a control and puts it at its design place. The frame is given in the
// coordinates of the window's content, also for a control that sits in a
// group box. tabIndex orders the keyboard focus among the controls of one
// container; see applyTabOrder().
void place(QWidget *control, const QString &name, const QRect &frameInWindow, int tabIndex);

// The control's place in the focus order of its container, as place() sets it.
void setTabIndex(QWidget *control, int tabIndex);

// Chains the keyboard focus through the focusable controls below container by
// their tab indexes; a group box's controls, ordered by their own indexes,
// take the group box's place in the chain.
void applyTabOrder(QWidget *container);

// Text sizes are in pixels, the unit of the design coordinates, so that text
// fits the controls' design heights whatever the screen's resolution.
QFont systemFont(int size);
QFont fixedPitchFont(int size);

}
