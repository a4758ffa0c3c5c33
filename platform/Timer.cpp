/*
 * Runs a single-shot precise QTimer for the period while the mode is armed. Its end, or fire() on
 * an armed timer, disarms the timer and then emits action(). Once the test flag is set, restart()
 * starts no countdown.
 */
#include "platform/Timer.h"

namespace platform {

namespace {

bool countdownsHeld = false;

}

Timer::Timer(QObject *parent)
    : QObject(parent)
{
    m_clock.setTimerType(Qt::PreciseTimer);
    m_clock.setSingleShot(true);
    connect(&m_clock, &QTimer::timeout, this, &Timer::expire);
}

void Timer::setPeriod(int milliseconds)
{
    m_period = milliseconds;
    if (isArmed())
        restart();
}

void Timer::setMode(Mode mode)
{
    m_mode = mode;
    if (isArmed())
        restart();
    else
        m_clock.stop();
}

void Timer::fire()
{
    if (isArmed())
        expire();
}

void Timer::holdCountdownsForTests()
{
    countdownsHeld = true;
}

void Timer::restart()
{
    if (!countdownsHeld)
        m_clock.start(qMax(0, m_period));
}

void Timer::expire()
{
    m_mode = Off;
    m_clock.stop();
    emit action();
}

}
