/*
 * Escapes text that Qt would take for markup and wraps it in qt tags, so the tooltip shows it
 * literally.
 */
#include "platform/HelpTag.h"

#include <QTextDocument>
#include <QWidget>

namespace platform {

void setHelpTag(QWidget *widget, const QString &text)
{
    widget->setToolTip(Qt::mightBeRichText(text) ? QStringLiteral("<qt>%1</qt>").arg(text.toHtmlEscaped())
                                                 : text);
}

}
