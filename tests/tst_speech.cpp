/*
 * Tests how a callsign is turned into spoken text, the queue that hands texts to a speaker one at
 * a time, and the waves of the built-in voice. SpokenCallsign builds an announcement of two texts,
 * "Spotted" and then the callsign, which SpeechQueue::say queues. The queue passes one text to the
 * speaker and moves on to the next when the speaker reports finished or when its watchdog fires.
 * RecordingSpeaker keeps each text it is given in said, and its finish and play calls send the
 * reports the queue acts on. The last test checks the format and length of the built-in voice's
 * wave for every callsign form.
 */
#include "console/SpeechQueue.h"
#include "console/SpokenCallsign.h"
#include "platform/FliteVoice.h"
#include "platform/Speaker.h"
#include "support/RecordingSpeaker.h"

#include <QSignalSpy>
#include <QTest>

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
    void aPlayingTextIsGivenItsWholeLength();

    void theBuiltInVoiceSaysEveryCallsignWhole_data();
    void theBuiltInVoiceSaysEveryCallsignWhole();

};

void TestSpeech::spokenCallsign_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("letterByLetter");
    QTest::addColumn<QString>("phonetic");

    // Each character becomes a word with a space before it, so every result that is not empty
    // starts with a space, and '/' is said as "stroke" in both forms.
    QTest::newRow("portable") << "Q1XY/P" << " Q 1 X Y stroke P"
                              << " quebec one xray yankee stroke papa";
    QTest::newRow("every word") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                << " A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9"
                                << " alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo"
                                   " lima mike november oscar papa quebec romeo sierra tango uniform"
                                   " victor whiskey xray yankee zulu zero one two three four five six"
                                   " seven eight nine";
    // Letter by letter keeps the case, while the phonetic form maps lower-case letters as well.
    QTest::newRow("lower case") << "g4a" << " g 4 a" << " golf four alpha";
    // A character with no phonetic word is passed through as it is.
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
    // The second argument picks which form of the callsign the second text takes, and the first
    // text is "Spotted" in both calls.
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
    // The second announcement waits, because only the first text reaches the speaker until it
    // reports finished.
    QCOMPARE(speaker.said, QStringList({"Spotted"}));

    speaker.finish();
    QCOMPARE(speaker.said, QStringList({"Spotted", " K 1 A"}));
    speaker.finish();
    speaker.finish();
    QCOMPARE(speaker.said, QStringList({"Spotted", " K 1 A", "Spotted", " G 4 B"}));
    // The fourth finish ends the last text, so the queue goes idle and disarms its watchdog rather
    // than leaving it to fire.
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

    // Texts that are empty or only spaces are dropped, so an announcement made of nothing else
    // never starts speech.
    queue.say({"", "  "});
    QVERIFY(!queue.isSpeaking());
    queue.say({"Spotted", ""}); // a spot line too short to hold a callsign
    queue.say({"", "Spotted"});
    // Two finishes are enough because the blank texts were skipped, not spoken.
    speaker.finish();
    speaker.finish();
    QCOMPARE(speaker.said, QStringList({"Spotted", "Spotted"}));
}

void TestSpeech::dropsTheOldestWaitingAnnouncement()
{
    RecordingSpeaker speaker;
    SpeechQueue queue(speaker);

    queue.say({"Spotted", "speaking"});
    // These announcements wait behind the one being spoken; with kMaxWaiting at 3, five would
    // wait, "waiting 1" and "waiting 2" would be dropped, and 3 to 5 would be said.
    for (int i = 1; i <= SpeechQueue::kMaxWaiting + 2; ++i)
        queue.say({"waiting " + QString::number(i)});
    QCOMPARE(queue.waitingCount(), SpeechQueue::kMaxWaiting);

    // There are more finishes than texts, and the extra ones are ignored once the queue is idle.
    for (int i = 0; i < 10; ++i)
        speaker.finish();
    // The rest of the announcement already being spoken is kept, because only waiting
    // announcements are dropped.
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
    // A watchdog fire counts as the speaker's finish: the queue moves on to the callsign text, and
    // after the last text it goes idle.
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
    // This finish comes while the queue is idle and is not held over, so "two" stays unfinished
    // and "three" waits.
    speaker.finish(); // the engine reports "one" after all
    queue.say({"two"});
    queue.say({"three"});
    QCOMPARE(speaker.said, QStringList({"one", "two"}));
}

void TestSpeech::aPlayingTextIsGivenItsWholeLength()
{
    RecordingSpeaker speaker;
    SpeechQueue queue(speaker);

    queue.say({"Spotted", " & & & & & & & & & & & &"});
    // This is the period armed when the text is handed over, before any report of how long it
    // plays.
    const int firstGuess = queue.watchdog().period();
    // A play report of twice that length re-arms the watchdog with a longer period, so a long text
    // is not cut off by the first guess.
    speaker.play(firstGuess * 2);
    QVERIFY(queue.watchdog().isArmed());
    QVERIFY(queue.watchdog().period() > firstGuess * 2);

    speaker.finish();
    // The queue is idle after the finish, so this report must leave the watchdog disarmed.
    speaker.play(firstGuess * 2); // a report that comes after the end arms nothing
    speaker.finish();
    QVERIFY(!queue.watchdog().isArmed());
}

void TestSpeech::theBuiltInVoiceSaysEveryCallsignWhole_data()
{
    QTest::addColumn<QString>("text");
    for (const char *callsign : {"K1A", "N2B", "W3C", "G4ABC", "JA1XYZ", "3D2AB", "9A1A", "4X6TT", "5B4AHJ",
                                 "ZL2/DL1ABC", "KH6/W1AW", "DL1ABC/P", "VK9XX/QRP", "UA0ZZZ/MM", "VP8/G3ABC/MM"}) {
        for (const bool phonetic : {true, false}) {
            const QString row = QStringLiteral("%1 %2").arg(callsign, phonetic ? "phonetic" : "letter by letter");
            // at(1) is the callsign's text without "Spotted", which gets a row of its own below.
            QTest::newRow(qPrintable(row)) << SpokenCallsign::announcement(callsign, phonetic).at(1);
        }
    }
    QTest::newRow("Spotted") << QStringLiteral("Spotted");
}

// Each word takes the voice a sixth to two thirds of a second, and a wave
// ends in a short silence.
void TestSpeech::theBuiltInVoiceSaysEveryCallsignWhole()
{
    QFETCH(QString, text);
    // Words are counted by single spaces, and the text's leading space gives no empty word.
    const qsizetype words = text.split(u' ', Qt::SkipEmptyParts).size();

    const platform::PcmSound wave = platform::fliteWave(text);

    QCOMPARE(wave.format.sampleFormat(), QAudioFormat::Int16);
    QCOMPARE(wave.format.channelCount(), 1);
    // durationForBytes gives microseconds, and dividing by 1e6 turns them into seconds; for " K 1
    // A", three words, the wave must last more than 0.45 s and less than 2.31 s.
    const double seconds = wave.format.durationForBytes(qint32(wave.samples.size())) / 1e6;
    QVERIFY2(seconds > 0.15 * double(words) && seconds < 0.67 * double(words) + 0.3,
             qPrintable(QStringLiteral("%1 s for %2 words").arg(seconds).arg(words)));
}

// The tests run under an application with no GUI.
QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
