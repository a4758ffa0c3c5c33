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

StaticText *label(QWidget *parent, const char *text, Qt::Alignment alignment)
{
    auto *staticText = new StaticText(QString::fromUtf8(text), parent);
    staticText->setAlignment(alignment | Qt::AlignVCenter);
    return staticText;
}

}
