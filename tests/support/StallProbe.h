#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <ctime>

// Ticks every 10 ms and keeps the longest time between two ticks, how long the
// event loop went without answering, and counts the gaps over 100 ms. On a busy
// machine a gap also holds time the process waited for a processor, so it keeps
// the processor time spent between two ticks as well.
class StallProbe
{
public:
    StallProbe()
    {
        m_ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            const qint64 gap = m_sinceTick.restart();
            m_longest = qMax(m_longest, gap);
            m_over100 += gap > 100 ? 1 : 0;
            const qint64 busy = threadMilliseconds();
            m_longestBusy = qMax(m_longestBusy, busy - m_busyAtTick);
            m_busyAtTick = busy;
        });
    }

    void start()
    {
        m_sinceTick.start();
        m_busyAtTick = threadMilliseconds();
        m_ticks.start(10);
    }

    qint64 longestMilliseconds() const { return m_longest; }
    int gapsOver100Milliseconds() const { return m_over100; }
    qint64 longestBusyMilliseconds() const { return m_longestBusy; }

private:
    static qint64 threadMilliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    int m_over100 = 0;
    qint64 m_busyAtTick = 0;
    qint64 m_longestBusy = 0;
};
