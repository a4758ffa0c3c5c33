// Measures the voice built into the program: how long it takes to synthesise
// a spotted callsign, the first call (which loads the voice) included, and how
// long the event loop goes without answering while spots are spoken one after
// another through the speech queue. The texts play on the default output when
// one opens; else each ends as soon as it has been synthesised.
//
// Then, where speech-dispatcher is installed, the event loop with a daemon of
// the benchmark's own (speaking to a PulseAudio server of its own where one is
// installed): at the first spot, the system's speaker made just before it as
// the console makes it, and while the daemon's synthesis module is stopped.
// Then a daemon that takes texts and never begins them: this daemon with its
// module stopped once it has spoken "Spotted", and a peer that numbers every
// text and begins none; how long after the spot the callsign has been said,
// and the event loop meanwhile. Last, the same first spot with a
// peer at the daemon's address that closes as it takes the client's name,
// and with one at a TCP address that never replies.
//
//   bench_speech

#include "support/StallProbe.h"
#include "support/PrivateSoundServer.h"
#include "support/PrivateSpeechDaemon.h"
#include "support/SpeechPeer.h"

#include "console/SpeechQueue.h"
#include "console/SpokenCallsign.h"
#include "platform/DispatcherSpeaker.h"
#include "platform/FliteSpeaker.h"
#include "platform/FliteVoice.h"
#include "platform/Speaker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

const char *const kCallsigns[] = {"K1A",      "N2B",       "W3C",       "G4ABC",        "JA1XYZ",
                                  "3D2AB",    "9A1A",      "4X6TT",     "5B4AHJ",       "ZL2/DL1ABC",
                                  "KH6/W1AW", "DL1ABC/P",  "VK9XX/QRP", "UA0ZZZ/MM",    "VP8/G3ABC/MM"};
constexpr int kSpotPeriodMs = 400;

double millisecondsToSay(const QString &text, double *waveSeconds = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    const platform::PcmSound wave = platform::fliteWave(text);
    const double milliseconds = clock.nsecsElapsed() / 1e6;
    if (waveSeconds)
        *waveSeconds = wave.format.durationForBytes(qint32(wave.samples.size())) / 1e6;
    return milliseconds;
}

void printSynthesis()
{
    std::printf("first synthesis, loading the voice (\"Spotted\"): %.2f ms\n", millisecondsToSay(QStringLiteral("Spotted")));
    std::vector<double> times;
    double longestWave = 0;
    for (const char *callsign : kCallsigns) {
        for (const bool phonetic : {true, false}) {
            double waveSeconds = 0;
            times.push_back(millisecondsToSay(SpokenCallsign::announcement(callsign, phonetic).at(1), &waveSeconds));
            longestWave = std::max(longestWave, waveSeconds);
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("callsign synthesis over %zu texts: median %.2f ms, longest %.2f ms (longest wave %.2f s)\n",
                times.size(), times[times.size() / 2], times.back(), longestWave);
}

// The longest the event loop goes without answering in the `milliseconds`
// after `act` runs in it.
template<typename Act>
qint64 longestStallWhile(int milliseconds, Act act)
{
    StallProbe probe;
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        probe.start();
        act();
    });
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    return probe.longestMilliseconds();
}

// The system's speaker made anew, as the console makes it when Voice goes
// on, and a spot 200 ms later.
qint64 stallAtTheFirstSpot(std::unique_ptr<SpeechQueue> &queue)
{
    queue.reset();
    delete &platform::speaker();
    return longestStallWhile(4000, [&] {
        queue = std::make_unique<SpeechQueue>(platform::speaker());
        QTimer::singleShot(200, [&] { queue->say(SpokenCallsign::announcement("K1A", true)); });
    });
}

// How long after a spot the built-in voice said its callsign, and the
// longest stall of the event loop in the 15 s after the spot. The voice's
// output is not open here, so a text ends once synthesised, when it would
// begin to play.
struct CallsignHeard
{
    qint64 afterMs = -1; // -1: not within the 15 s
    qint64 longestStallMs = 0;
};

// A spot to the system's speaker made anew, once it has found the daemon;
// `textEnded` runs as each text ends. The callsign is the built-in voice's
// `callsignText`th text.
CallsignHeard callsignAfterAFirstSpot(int callsignText, const std::function<void()> &textEnded = {})
{
    delete &platform::speaker();
    platform::Speaker &speaker = platform::speaker();
    SpeechQueue queue(speaker);
    QElapsedTimer wait;
    wait.start();
    const auto *dispatcher = speaker.findChild<platform::DispatcherSpeaker *>();
    while (dispatcher && !dispatcher->isAnswering() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    CallsignHeard heard;
    QElapsedTimer sinceTheSpot;
    int builtInEnded = 0;
    QObject context;
    QObject::connect(speaker.findChild<platform::FliteSpeaker *>(), &platform::Speaker::finished, &context, [&] {
        if (++builtInEnded == callsignText)
            heard.afterMs = sinceTheSpot.elapsed();
    });
    if (textEnded)
        QObject::connect(&speaker, &platform::Speaker::finished, &context, textEnded);
    heard.longestStallMs = longestStallWhile(15000, [&] {
        sinceTheSpot.start();
        queue.say(SpokenCallsign::announcement("K1A", true));
    });
    return heard;
}

void printCallsignHeard(const char *daemon, const CallsignHeard &heard)
{
    if (heard.afterMs < 0)
        std::printf("%s, the first spot: the callsign not heard within 15 s; longest event-loop stall %lld ms\n",
                    daemon, heard.longestStallMs);
    else
        std::printf("%s, the first spot: the callsign said by the built-in voice %lld ms after the spot; longest "
                    "event-loop stall %lld ms\n", daemon, heard.afterMs, heard.longestStallMs);
}

void printPeerStalls()
{
    // The peer answers each cancel at once, as a busy daemon does, so the
    // callsign is offered to it again once the built-in voice has said
    // "Spotted". Without an output that takes no time: the callsign comes
    // about 2 s after the spot when the cancel's reply is not back by then,
    // else about 4 s.
    SpeechPeer neverBegins;
    if (neverBegins.start(SpeechPeer::NeverBegins, false))
        printCallsignHeard("a peer that takes texts and never begins them", callsignAfterAFirstSpot(2));
    else
        std::printf("a peer that takes texts and never begins them: did not start, not measured\n");
    neverBegins.stop();

    const std::pair<SpeechPeer::Kind, const char *> peers[] = {
        {SpeechPeer::Silent, "a silent peer at a TCP address"},
        {SpeechPeer::DiesAtClientName, "a peer that closes as it takes the client's name"},
    };
    for (const auto &[kind, name] : peers) {
        SpeechPeer peer;
        if (!peer.start(kind, kind == SpeechPeer::Silent)) {
            std::printf("%s: did not start, not measured\n", name);
            continue;
        }
        std::unique_ptr<SpeechQueue> queue;
        std::printf("%s, the first spot: longest event-loop stall %lld ms\n", name, stallAtTheFirstSpot(queue));
    }
}

void printDispatcherStalls()
{
    if (!PrivateSpeechDaemon::isInstalled()) {
        std::printf("speech-dispatcher: not installed, not measured\n");
        return;
    }
    PrivateSoundServer sound;
    if (PrivateSoundServer::isInstalled())
        sound.start();
    PrivateSpeechDaemon daemon;
    if (!daemon.start()) {
        std::printf("speech-dispatcher: its daemon did not start, not measured\n");
        return;
    }

    std::unique_ptr<SpeechQueue> queue;
    std::printf("speech-dispatcher, the first spot: longest event-loop stall %lld ms\n", stallAtTheFirstSpot(queue));

    // The module carries on after 30 s at the latest.
    if (!daemon.hangModule(30000)) {
        std::printf("speech-dispatcher: its module could not be stopped, not measured\n");
        return;
    }
    QTimer spots;
    int spotted = 0;
    QObject::connect(&spots, &QTimer::timeout, [&] {
        queue->say(SpokenCallsign::announcement(kCallsigns[spotted++ % std::size(kCallsigns)], true));
    });
    const qint64 whileStopped = longestStallWhile(10000, [&] { spots.start(kSpotPeriodMs); });
    spots.stop();
    std::printf("speech-dispatcher with its module stopped, a spot every %d ms for 10 s: longest event-loop "
                "stall %lld ms\n", kSpotPeriodMs, whileStopped);
    daemon.resume();
    queue.reset();

    // Started anew, so that nothing of the stop before is left; "Spotted" is
    // its, the callsign the built-in voice's first text.
    daemon.stop();
    if (daemon.start() && daemon.readyToHangModule(30000)) {
        bool hung = false;
        printCallsignHeard("speech-dispatcher with its module stopped after \"Spotted\"",
                           callsignAfterAFirstSpot(1, [&] {
                               if (!std::exchange(hung, true))
                                   daemon.hangNow();
                           }));
    } else {
        std::printf("speech-dispatcher: not started again, or its module not stopped; not measured\n");
    }
    daemon.stop();
    printPeerStalls();
}

}

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    printSynthesis();

    platform::FliteSpeaker speaker;
    SpeechQueue queue(speaker);
    int textsEnded = 0;
    QObject::connect(&speaker, &platform::Speaker::finished, [&] { ++textsEnded; });

    // A spot every so often, as a busy node sends them; the run ends when the
    // last has been spoken.
    StallProbe probe;
    QElapsedTimer clock;
    QTimer spots;
    int spotted = 0;
    QObject::connect(&spots, &QTimer::timeout, [&] {
        queue.say(SpokenCallsign::announcement(kCallsigns[spotted], true));
        if (++spotted == int(std::size(kCallsigns)))
            spots.stop();
    });
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (spotted == int(std::size(kCallsigns)) && !queue.isSpeaking())
            QCoreApplication::quit();
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        probe.start();
        spots.start(kSpotPeriodMs);
        done.start(50);
    });
    application.exec();

    std::printf("spots: %d, one every %d ms; texts spoken or passed over: %d in %.1f s\n", spotted, kSpotPeriodMs,
                textsEnded, clock.elapsed() / 1000.0);
    std::printf("longest event-loop stall: %lld ms\n", probe.longestMilliseconds());
    std::printf("stalls over 100 ms: %d\n", probe.gapsOver100Milliseconds());

    printDispatcherStalls();
    return 0;
}
