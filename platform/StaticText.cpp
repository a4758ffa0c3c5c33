#include "platform/StaticText.h"

#include <QMouseEvent>

namespace platform {

StaticText::StaticText(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

void StaticText::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseDown(at.x(), at.y());
    event->accept();
}

void StaticText::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mouseUp(at.x(), at.y());
    event->accept();
}

}
