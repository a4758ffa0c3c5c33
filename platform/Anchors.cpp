/*
 * Moves and stretches anchored controls whenever their container is resized. The layout filters
 * the container's resize events and, for each control still alive, works out left and width, then
 * top and height, each on its own through span and always from the design geometry recorded by
 * anchor(). Since design places are never updated, a control moved by other code goes back to its
 * design place on the next resize.
 */
#include "platform/Anchors.h"

#include <QEvent>
#include <QWidget>

namespace platform {

namespace {

// One axis: where the control starts and how long it is in a container of
// the given length.
std::pair<int, int> span(int designStart, int designLength, int designContainer, int container,
                         bool lockStart, bool lockEnd)
{
    // For example, with a design container of 300, a container of 350 and a control at 20 of width
    // 100, growth is 50: locked on both sides it becomes 20 and 150, locked at the end alone 70
    // and 100. A shrinking container makes growth negative.
    const int growth = container - designContainer;
    if (lockStart && lockEnd)
        return {designStart, designLength + growth};
    if (lockEnd)
        return {designStart + growth, designLength};
    // A control locked at the start alone, or on neither side, keeps its design place on this
    // axis.
    return {designStart, designLength};
}

}

AnchorLayout::AnchorLayout(QWidget *container, QSize designSize)
    : QObject(container), m_container(container), m_designSize(designSize)
{
    container->installEventFilter(this);
}

void AnchorLayout::anchor(QWidget *control, Anchors edges)
{
    // The geometry is captured now, so a control must already be in its design place when it is
    // anchored.
    m_placements.append({control, control->geometry(), edges});
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        follow(m_container->size());
    // The resize is still passed on, so the container handles it as usual.
    return QObject::eventFilter(watched, event);
}

void AnchorLayout::follow(QSize containerSize)
{
    for (const Placement &placement : std::as_const(m_placements)) {
        // A deleted control leaves a null entry, which is skipped but stays in the list.
        if (!placement.control)
            continue;
        const QRect &design = placement.design;
        const auto [left, width] = span(design.left(), design.width(), m_designSize.width(),
                                        containerSize.width(), placement.edges & LockLeft,
                                        placement.edges & LockRight);
        const auto [top, height] = span(design.top(), design.height(), m_designSize.height(),
                                        containerSize.height(), placement.edges & LockTop,
                                        placement.edges & LockBottom);
        placement.control->setGeometry(left, top, width, height);
    }
}

}
