#pragma once

#include <QLabel>

namespace platform {

// A label that shows its text as plain text, whatever it holds, and reports
// mouse presses and releases on it. A screen reader says its text, and
// nothing while it is empty.
class StaticText : public QLabel
{
    Q_OBJECT
public:
    explicit StaticText(const QString &text, QWidget *parent = nullptr);

signals:
    void mouseDown(int x, int y);
    void mouseUp(int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Gives the control the label's text as the name a screen reader says for
// it; the label shows that text already, so the window shows nothing new.
void nameAfter(QWidget *control, const StaticText *label);

// A label of the given text, vertically centred and aligned as asked.
StaticText *label(QWidget *parent, const char *text, Qt::Alignment alignment);

}
