/*
 * Sets up a tool button that never takes focus and shows text only; it keeps the caption and help
 * tag as given, while the shown text doubles each ampersand.
 */
#include "platform/BevelButton.h"

#include "platform/HelpTag.h"

namespace platform {

BevelButton::BevelButton(QWidget *parent)
    : QToolButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void BevelButton::setCaption(const QString &caption)
{
    m_caption = caption;
    // A lone "&" would otherwise mark a shortcut letter and vanish.
    setText(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
}

void BevelButton::setHelpTag(const QString &helpTag)
{
    m_helpTag = helpTag;
    platform::setHelpTag(this, helpTag);
}

}
