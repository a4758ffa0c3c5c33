#pragma once

#include <QToolButton>

namespace platform {

// A button with a caption or an icon, centred, that never takes the keyboard
// focus. Caption and help tag are shown as plain text whatever they hold, so
// they may come from the user.
class BevelButton : public QToolButton
{
    Q_OBJECT
public:
    explicit BevelButton(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setHelpTag(const QString &helpTag);
    QString helpTag() const { return m_helpTag; }

private:
    QString m_caption;
    QString m_helpTag;
};

}
