#pragma once

#include <QTimer>
#include <QWidget>

namespace platform {

// A small wheel of spokes that turns while it is shown, to say that the
// application waits on something.
class BusyWheel : public QWidget
{
    Q_OBJECT
public:
    explicit BusyWheel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_turn;
    int m_step = 0;
};

}
