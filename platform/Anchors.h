#pragma once

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

enum Anchor {
    LockLeft = 0x1,
    LockTop = 0x2,
    LockRight = 0x4,
    LockBottom = 0x8,
};
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

// Keeps the anchored edges of a container's controls at their design
// distance from the same edges of the container whenever it is resized, also
// while a window's frame is being dragged. A control anchored to both left
// and right (or top and bottom) stretches; one anchored to the right or
// bottom alone moves; one with neither keeps its design place on that axis.
class AnchorLayout : public QObject
{
    Q_OBJECT
public:
    // designSize: the container's size that the controls' design places refer to.
    AnchorLayout(QWidget *container, QSize designSize);

    // The control's current geometry is its design geometry.
    void anchor(QWidget *control, Anchors edges);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Placement
    {
        QPointer<QWidget> control;
        QRect design;
        Anchors edges;
    };

    void follow(QSize containerSize);

    QWidget *m_container;
    QSize m_designSize;
    QList<Placement> m_placements;
};

}
