#pragma once

#include <QPlainTextEdit>

namespace platform {

// A multi-line text area that reports the mouse pointer entering and leaving
// it, also while its window is not the active one.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

signals:
    void mouseEnter();
    void mouseExit();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

}
