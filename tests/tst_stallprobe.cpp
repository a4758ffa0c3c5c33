#include "support/StallProbe.h"

#include <QtTest>

#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace {

// Keeps one processor busy with threads that always run before the thread
// that asks for it, as a machine with more work than processors does.
class BusyProcessor
{
public:
    BusyProcessor()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        sched_getaffinity(0, sizeof allowed, &allowed);
        for (m_cpu = 0; !CPU_ISSET(m_cpu, &allowed); ++m_cpu) { }
        for (int spinner = 0; spinner < 2; ++spinner)
            m_spinners.emplace_back([this] {
                pinToTheBusyProcessor();
                while (!m_done)
                    ;
            });
    }

    ~BusyProcessor()
    {
        m_done = true;
        for (std::thread &spinner : m_spinners)
            spinner.join();
    }

    // The calling thread runs only on the busy processor, after its spinners.
    void waitBehindTheSpinners() const
    {
        pinToTheBusyProcessor();
        const sched_param parameters{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &parameters);
    }

private:
    void pinToTheBusyProcessor() const
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(m_cpu, &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    }

    int m_cpu = 0;
    std::atomic<bool> m_done{false};
    std::vector<std::thread> m_spinners;
};

struct Reading
{
    qint64 longestStallMs = 0;
    qint64 processorWaitMs = 0;
};

// The probe's reading of a thread of its own that does `act` on its event
// loop, and how long that thread waited for a processor meanwhile.
template<typename Act>
Reading readOnAThreadOfItsOwn(Act act)
{
    Reading reading;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        StallProbe probe;
        QEventLoop loop;
        const qint64 waitBefore = StallProbe::processorWaitNanoseconds();
        QTimer::singleShot(0, [&] {
            probe.start();
            QTimer::singleShot(50, act);
        });
        QTimer::singleShot(1500, &loop, &QEventLoop::quit);
        loop.exec();
        reading.longestStallMs = probe.longestMilliseconds();
        reading.processorWaitMs = (StallProbe::processorWaitNanoseconds() - waitBefore) / 1000000;
    }));
    thread->start();
    thread->wait();
    return reading;
}

}

class StallProbeTest : public QObject
{
    Q_OBJECT
private slots:
    // A call that blocks the event loop counts in full; a machine too busy to
    // run the thread at once does not count.
    void aStallIsTimeTheThreadCouldHaveRunButDidNot()
    {
        const Reading sleeping = readOnAThreadOfItsOwn([] { QThread::msleep(600); });
        QVERIFY2(sleeping.longestStallMs >= 600, qPrintable(QString::number(sleeping.longestStallMs)));

        BusyProcessor busy;
        const Reading waiting = readOnAThreadOfItsOwn([&] { busy.waitBehindTheSpinners(); });
        qInfo("waited %lld ms for a processor, longest stall %lld ms", waiting.processorWaitMs,
              waiting.longestStallMs);
        if (waiting.processorWaitMs == 0)
            QSKIP("The kernel keeps no count of the time a thread waits for a processor");
        QVERIFY2(waiting.processorWaitMs >= 600, qPrintable(QString::number(waiting.processorWaitMs)));
        QVERIFY2(waiting.longestStallMs < 100, qPrintable(QString::number(waiting.longestStallMs)));
    }
};

QTEST_MAIN(StallProbeTest)
#include "tst_stallprobe.moc"
