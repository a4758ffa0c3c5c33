/*
 * Places controls given in window-content coordinates by subtracting the offsets of the containers
 * between, and stores each control's tab index as a dynamic property. The focus chain is later
 * built by walking containers depth-first in tab-index order. Fonts take pixel sizes.
 */
#include "platform/ControlDesign.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

const char *const kTabIndex = "tabIndex";

// Where a container (the window's content, or a group box in it) lies in the
// window's content: the sum of the places of the group boxes between.
QPoint offsetInContent(const QWidget *container)
{
    QPoint offset;
    // The content itself, the window's direct child, adds nothing: with a group box at (10,20) in
    // the content, a control framed at (30,50) lands at (20,30) in the box.
    for (const QWidget *w = container; w && !w->isWindow() && !w->parentWidget()->isWindow();
         w = w->parentWidget())
        offset += w->pos();
    return offset;
}

void collectFocusChain(QWidget *container, QList<QWidget *> &chain)
{
    QList<QWidget *> ordered;
    const auto children = container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (child->property(kTabIndex).isValid())
            ordered.append(child);
    }
    // Stable, so controls with equal indexes keep the order findChildren gives.
    std::stable_sort(ordered.begin(), ordered.end(), [](QWidget *a, QWidget *b) {
        return a->property(kTabIndex).toInt() < b->property(kTabIndex).toInt();
    });
    for (QWidget *control : std::as_const(ordered)) {
        if (control->focusPolicy() & Qt::TabFocus)
            chain.append(control);
        // Recursing also into controls that take no focus puts a group box's children where the
        // box sits in the chain.
        collectFocusChain(control, chain);
    }
}

}

void place(QWidget *control, const QString &name, const QRect &frameInWindow, int tabIndex)
{
    control->setObjectName(name);
    control->setGeometry(frameInWindow.translated(-offsetInContent(control->parentWidget())));
    setTabIndex(control, tabIndex);
}

void setTabIndex(QWidget *control, int tabIndex)
{
    control->setProperty(kTabIndex, tabIndex);
}

void applyTabOrder(QWidget *container)
{
    QList<QWidget *> chain;
    collectFocusChain(container, chain);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

QFont systemFont(int size)
{
    QFont font = QApplication::font();
    font.setPixelSize(size);
    return font;
}

QFont fixedPitchFont(int size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(size);
    return font;
}

}
