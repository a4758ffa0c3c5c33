#pragma once

#include <QLabel>

namespace platform {

// A label that shows its text as plain text, whatever it holds, and reports
// mouse presses and releases on it.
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

// A label of the given text, vertically centred and aligned as asked.
StaticText *label(QWidget *parent, const char *text, Qt::Alignment alignment);

}
