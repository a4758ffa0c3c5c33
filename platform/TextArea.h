#pragma once

#include <QPlainTextEdit>

namespace platform {

// A multi-line text area that reports the mouse pointer entering and leaving
// it, also while its window is not the active one, and can hide its selection
// while it does not have the focus.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TextArea(QWidget *parent = nullptr);

    // Shows a selection only while the area has the focus; the text stays
    // selected meanwhile, for Copy.
    void hideSelectionWithoutFocus();

signals:
    void mouseEnter();
    void mouseExit();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

}
