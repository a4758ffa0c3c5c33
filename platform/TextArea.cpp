#include "platform/TextArea.h"

namespace platform {

TextArea::TextArea(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

void TextArea::hideSelectionWithoutFocus()
{
    // Without the focus the area draws its selection in the inactive colours;
    // making those the plain text's own hides it.
    QPalette colours = palette();
    colours.setBrush(QPalette::Inactive, QPalette::Highlight, colours.brush(QPalette::Inactive, QPalette::Base));
    colours.setBrush(QPalette::Inactive, QPalette::HighlightedText,
                     colours.brush(QPalette::Inactive, QPalette::Text));
    setPalette(colours);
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
