#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

// Ticks every 10 ms on the thread it starts on and keeps the longest time
// between two ticks, how long that thread's event loop went without answering,
// and counts the gaps over 100 ms. Time the thread spent ready to run but
// waiting for a processor is left out, so that a busy machine does not read as
// a stall; a blocking call (a sleep, a wait on a socket) counts in full.
class StallProbe
{
public:
    StallProbe()
    {
        m_ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        m_clock.start();
        m_atTick = read();
        m_ticks.start(10);
    }

    qint64 longestMilliseconds() const { return m_longest; }
    int gapsOver100Milliseconds() const { return m_over100; }

    // How long the calling thread has been ready to run without a processor,
    // as the kernel counts it; 0 where the kernel keeps no such count.
    static qint64 processorWaitNanoseconds()
    {
        QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
        if (!schedstat.open(QIODevice::ReadOnly))
            return 0;
        // Time on a processor, time waiting for one, time slices run.
        const QList<QByteArray> fields = schedstat.readAll().split(' ');
        return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
    }

private:
    struct Reading
    {
        qint64 clock = 0;
        qint64 wait = 0;
    };

    // The clock and the wait so far, read again when the thread waited for a
    // processor in between, so that no wait is in one and not in the other.
    Reading read() const
    {
        Reading reading{0, processorWaitNanoseconds()};
        for (;;) {
            reading.clock = m_clock.nsecsElapsed();
            const qint64 waitAfter = processorWaitNanoseconds();
            if (waitAfter == reading.wait)
                return reading;
            reading.wait = waitAfter;
        }
    }

    void tick()
    {
        const Reading now = read();
        const qint64 stall = (now.clock - m_atTick.clock - (now.wait - m_atTick.wait)) / 1000000;
        m_atTick = now;
        m_longest = qMax(m_longest, stall);
        m_over100 += stall > 100 ? 1 : 0;
    }

    QTimer m_ticks;
    QElapsedTimer m_clock;
    Reading m_atTick;
    qint64 m_longest = 0;
    int m_over100 = 0;
};
