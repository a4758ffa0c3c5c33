#include "platform/TextArea.h"

namespace platform {

TextArea::TextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

void TextArea::enterEvent(QEnterEvent *event)
{
    QPlainTextEdit::enterEvent(event);
    emit mouseEnter();
}

void TextArea::leaveEvent(QEvent *event)
{
    QPlainTextEdit::leaveEvent(event);
    emit mouseExit();
}

}
