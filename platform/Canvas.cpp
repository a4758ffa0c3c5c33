/*
 * Paints its pixmap at the top-left over an auto-filled background and repaints whenever the
 * pixmap is replaced; it never takes focus.
 */
#include "platform/Canvas.h"

#include <QPainter>

namespace platform {

Canvas::Canvas(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void Canvas::setBackdrop(const QPixmap &picture)
{
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(0, 0, m_backdrop);
}

}
