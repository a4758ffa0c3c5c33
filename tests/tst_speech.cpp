#include "console/SpeechQueue.h"
#include "console/SpokenCallsign.h"
#include "platform/Speaker.h"
#include "platform/SpeechEngine.h"
#include "support/RecordingSpeaker.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

namespace {

// How an engine reports the end of a text it fails on. A report "a moment
// later" comes after the next text if the speaker hands one over at once, as
// flite's Ready after its error does, else once the speaker waits.
enum class EndReport { Ready, Error, ReadyAMomentLater, ErrorAMomentLater };

// Plays an engine that works on a thread of its own, as Qt 6.4's flite does:
// each report reaches the speaker as an event of its own. A text is spoken
// until the test ends it; a text it fails on ends as the test's row says.
class FakeEngine final : public platform::SpeechEngine
{
    Q_OBJECT
public:
    void say(const QString &text) override
    {
        if (m_speaking) { // cut off: its Ready follows
            cut << said.last();
            post(EndReport::Ready);
        }
        deliverLateReports();
        said << text;
        post(QTextToSpeech::Speaking);
        m_speaking = !failing.contains(text);
        if (m_speaking)
            return;
        for (EndReport report : failure)
            post(report);
    }
    bool playsInOurProcess() const override { return false; }

    bool isSpeaking() const { return m_speaking; }
    void endSpeech()
    {
        m_speaking = false;
        post(EndReport::Ready);
    }
    void deliverLateReports()
    {
        for (EndReport report : std::exchange(m_late, {}))
            post(report == EndReport::ReadyAMomentLater ? EndReport::Ready : EndReport::Error);
    }

    QStringList failing;
    QList<EndReport> failure;
    QStringList said;
    QStringList cut;

private:
    void post(EndReport report)
    {
        switch (report) {
        case EndReport::Ready:
            post(QTextToSpeech::Ready);
            break;
        case EndReport::Error:
            post(QTextToSpeech::Error);
            later([this] { emit errorOccurred(); });
            break;
        case EndReport::ReadyAMomentLater:
        case EndReport::ErrorAMomentLater:
            m_late << report;
            break;
        }
    }
    void post(QTextToSpeech::State state)
    {
        later([this, state] { emit stateChanged(state); });
    }
    template<typename Report>
    void later(Report report)
    {
        QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
    }

    bool m_speaking = false;
    QList<EndReport> m_late;
};

const QList<QStringList> kThreeSpots = {
    SpokenCallsign::announcement("K1A", true),
    SpokenCallsign::announcement("N2B", true),
    SpokenCallsign::announcement("W3C", true),
};

QStringList allTexts(const QList<QStringList> &announcements)
{
    QStringList texts;
    for (const QStringList &announcement : announcements)
        texts << announcement;
    return texts;
}

// Lets the engine speak each text it has whole until nothing more is said.
void speakEverything(FakeEngine &engine)
{
    for (int turn = 0; turn < 100; ++turn) {
        QCoreApplication::processEvents();
        if (engine.isSpeaking())
            engine.endSpeech();
        else
            engine.deliverLateReports();
    }
}

}

Q_DECLARE_METATYPE(QList<EndReport>)

class TestSpeech : public QObject
{
    Q_OBJECT

private slots:
    void spokenCallsign_data();
    void spokenCallsign();
    void announcement();

    void speaksOneTextAtATime();
    void skipsBlankTexts();
    void dropsTheOldestWaitingAnnouncement();
    void watchdogMovesOnFromASilentEngine();
    void lateFinishAfterTheWatchdogIsIgnored();

    void eachTextEndsOnceWhateverTheEngineReports_data();
    void eachTextEndsOnceWhateverTheEngineReports();
    void aTextCutOffByTheWatchdogDoesNotEndTheNext();
    void aFailedTextWaitsForTheEngineToBeDoneWithIt();
};

void TestSpeech::spokenCallsign_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("letterByLetter");
    QTest::addColumn<QString>("phonetic");

    QTest::newRow("portable") << "Q1XY/P" << " Q 1 X Y stroke P"
                              << " quebec one xray yankee stroke papa";
    QTest::newRow("every word") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                << " A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9"
                                << " alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo"
                                   " lima mike november oscar papa quebec romeo sierra tango uniform"
                                   " victor whiskey xray yankee zulu zero one two three four five six"
                                   " seven eight nine";
    QTest::newRow("lower case") << "g4a" << " g 4 a" << " golf four alpha";
    QTest::newRow("outside the table") << "K1-X" << " K 1 - X" << " kilo one - xray";
    QTest::newRow("empty") << "" << "" << "";
}

void TestSpeech::spokenCallsign()
{
    QFETCH(QString, callsign);
    QFETCH(QString, letterByLetter);
    QFETCH(QString, phonetic);

    QCOMPARE(SpokenCallsign::letterByLetter(callsign), letterByLetter);
    QCOMPARE(SpokenCallsign::phonetic(callsign), phonetic);
}

void TestSpeech::announcement()
{
    QCOMPARE(SpokenCallsign::announcement("Q1XY/P", false),
             QStringList({"Spotted", " Q 1 X Y stroke P"}));
    QCOMPARE(SpokenCallsign::announcement("Q1XY/P", true),
             QStringList({"Spotted", " quebec one xray yankee stroke papa"}));
}

void TestSpeech::speaksOneTextAtATime()
{
    RecordingSpeaker speaker;
    SpeechQueue queue(speaker);

    queue.say({"Spotted", " K 1 A"});
    queue.say({"Spotted", " G 4 B"});
    QCOMPARE(speaker.said, QStringList({"Spotted"}));

    speaker.finish();
    QCOMPARE(speaker.said, QStringList({"Spotted", " K 1 A"}));
    speaker.finish();
    speaker.finish();
    QCOMPARE(speaker.said, QStringList({"Spotted", " K 1 A", "Spotted", " G 4 B"}));
    speaker.finish();
    QVERIFY(!queue.isSpeaking());
    QVERIFY(!queue.watchdog().isArmed());

    speaker.finish(); // nothing waits: nothing more is said
    QCOMPARE(speaker.said.size(), 4);
}

void TestSpeech::skipsBlankTexts()
{
    RecordingSpeaker speaker;
    SpeechQueue queue(speaker);

    queue.say({"", "  "});
    QVERIFY(!queue.isSpeaking());
    queue.say({"Spotted", ""}); // a spot line too short to hold a callsign
    queue.say({"", "Spotted"});
    speaker.finish();
    speaker.finish();
    QCOMPARE(speaker.said, QStringList({"Spotted", "Spotted"}));
}

void TestSpeech::dropsTheOldestWaitingAnnouncement()
{
    RecordingSpeaker speaker;
    SpeechQueue queue(speaker);

    queue.say({"Spotted", "speaking"});
    for (int i = 1; i <= SpeechQueue::kMaxWaiting + 2; ++i)
        queue.say({"waiting " + QString::number(i)});
    QCOMPARE(queue.waitingCount(), SpeechQueue::kMaxWaiting);

    for (int i = 0; i < 10; ++i)
        speaker.finish();
    QStringList expected = {"Spotted", "speaking"};
    for (int i = 3; i <= SpeechQueue::kMaxWaiting + 2; ++i)
        expected << "waiting " + QString::number(i);
    QCOMPARE(speaker.said, expected);
}

void TestSpeech::watchdogMovesOnFromASilentEngine()
{
    RecordingSpeaker speaker;
    SpeechQueue queue(speaker);

    queue.say({"Spotted", " K 1 A"});
    QVERIFY(queue.watchdog().isArmed());
    queue.watchdog().fire();
    QCOMPARE(speaker.said, QStringList({"Spotted", " K 1 A"}));
    queue.watchdog().fire();
    QVERIFY(!queue.isSpeaking());

    queue.say({"Spotted"}); // the queue still works
    QCOMPARE(speaker.said.last(), "Spotted");
    QCOMPARE(speaker.said.size(), 3);
}

void TestSpeech::lateFinishAfterTheWatchdogIsIgnored()
{
    RecordingSpeaker speaker;
    SpeechQueue queue(speaker);

    queue.say({"one"});
    queue.watchdog().fire();
    QVERIFY(!queue.isSpeaking());
    speaker.finish(); // the engine reports "one" after all
    queue.say({"two"});
    queue.say({"three"});
    QCOMPARE(speaker.said, QStringList({"one", "two"}));
}

void TestSpeech::eachTextEndsOnceWhateverTheEngineReports_data()
{
    QTest::addColumn<QList<EndReport>>("failure");

    QTest::newRow("error, then Ready at once") << QList<EndReport>{EndReport::Error, EndReport::Ready};
    QTest::newRow("error, then Ready a moment later, as flite does")
        << QList<EndReport>{EndReport::Error, EndReport::ReadyAMomentLater};
    QTest::newRow("Ready, then error at once") << QList<EndReport>{EndReport::Ready, EndReport::Error};
    QTest::newRow("Ready, then error a moment later")
        << QList<EndReport>{EndReport::Ready, EndReport::ErrorAMomentLater};
}

// Three spots a tenth of a second apart, two of whose callsigns the engine
// fails on: every text after a failed one is still spoken whole and in order.
void TestSpeech::eachTextEndsOnceWhateverTheEngineReports()
{
    QFETCH(QList<EndReport>, failure);
    auto *engine = new FakeEngine;
    engine->failing = QStringList{" kilo one alpha", " whiskey three charlie"};
    engine->failure = failure;
    const std::unique_ptr<platform::Speaker> speaker(platform::newSpeaker(engine, nullptr));
    QSignalSpy ends(speaker.get(), &platform::Speaker::finished);
    SpeechQueue queue(*speaker);

    for (const QStringList &announcement : kThreeSpots)
        queue.say(announcement);
    speakEverything(*engine);

    QCOMPARE(engine->said, allTexts(kThreeSpots));
    QCOMPARE(engine->cut, QStringList());
    QCOMPARE(ends.count(), engine->said.size());
    QVERIFY(!queue.isSpeaking());
}

void TestSpeech::aTextCutOffByTheWatchdogDoesNotEndTheNext()
{
    auto *engine = new FakeEngine;
    const std::unique_ptr<platform::Speaker> speaker(platform::newSpeaker(engine, nullptr));
    SpeechQueue queue(*speaker);

    queue.say(kThreeSpots.at(0));
    QCoreApplication::processEvents();
    queue.watchdog().fire(); // the engine took too long over "Spotted"
    queue.say(kThreeSpots.at(1));
    speakEverything(*engine);

    QCOMPARE(engine->said, allTexts(kThreeSpots.mid(0, 2)));
    QCOMPARE(engine->cut, QStringList({"Spotted"}));
}

// The next text goes to the engine only once it has reported Ready after the
// error; an engine that never does leaves the move on to the watchdog.
void TestSpeech::aFailedTextWaitsForTheEngineToBeDoneWithIt()
{
    auto *engine = new FakeEngine;
    engine->failing = QStringList{"Spotted"};
    engine->failure = {EndReport::Error};
    const std::unique_ptr<platform::Speaker> speaker(platform::newSpeaker(engine, nullptr));
    SpeechQueue queue(*speaker);

    queue.say(kThreeSpots.at(0));
    speakEverything(*engine);
    QCOMPARE(engine->said, QStringList({"Spotted"}));

    queue.watchdog().fire();
    speakEverything(*engine);
    QCOMPARE(engine->said, kThreeSpots.at(0));
    QCOMPARE(engine->cut, QStringList());
}

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
