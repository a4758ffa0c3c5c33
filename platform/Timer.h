#pragma once

#include <QObject>
#include <QTimer>

namespace platform {

// A timer with a period and a mode. Setting the period of an armed timer
// restarts its countdown with the new period.
class Timer : public QObject
{
    Q_OBJECT
public:
    enum Mode { Off = 0, SingleShot = 1 };

    explicit Timer(QObject *parent = nullptr);

    int period() const { return m_period; }
    void setPeriod(int milliseconds);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool isArmed() const { return m_mode != Off; }

    // Runs the action now, as if the countdown had ended: lets tests skip the wait.
    void fire();

    // From now on no countdown of any timer ends by itself: only fire() runs an
    // action, so that a test's verdict never turns on how long its steps took.
    static void holdCountdownsForTests();

signals:
    void action();

private:
    void restart();
    void expire();

    QTimer m_clock;
    int m_period = 1000;
    Mode m_mode = Off;
};

}
