#include "console/SpeechQueue.h"
#include "console/Talvorek.h"
#include "console/SpokenCallsign.h"
#include "platform/CheckBox.h"
#include "platform/FliteSpeaker.h"
#include "platform/FliteVoice.h"
#include "platform/Playback.h"
#include "platform/Sound.h"
#include "platform/Speaker.h"
#include "platform/TextArea.h"
#include "support/FreshRun.h"
#include "support/PrivateSoundServer.h"
#include "support/SoundRecorder.h"
#include "support/SpeakingConsole.h"
#include "support/TestFolders.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// Sounds and speech as the speakers get them, from a sound server of the
// test's own. Qt reaches its sound server once, so the server goes away only
// in the last test.
class SoundServerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!PrivateSoundServer::isInstalled())
            QSKIP("No PulseAudio server to play to");
        QVERIFY(m_server.start());
        QVERIFY(PrivateSoundServer::outputOpens());
    }

    void soundsPlayToTheirEnd_data()
    {
        QTest::addColumn<QString>("fileName");
        for (const char *fileName : {"Clickdn.aif", "Slide.aiff", "Frog.aif"})
            QTest::newRow(fileName) << QString::fromLatin1(fileName);
    }

    void soundsPlayToTheirEnd()
    {
        QFETCH(QString, fileName);
        const auto sound = platform::Sound::fromAiffFile(TestFolders::projectResources().filePath(fileName));
        QVERIFY(sound);
        const qint64 length = sound->format().durationForBytes(qint32(sound->pcm().size()));

        const qint64 playedAtTheEnd = playedWhenItEnds(sound->playOnSpeakers(), [] {});
        QVERIFY2(playedAtTheEnd >= length,
                 qPrintable(QStringLiteral("%1 of %2 us played").arg(playedAtTheEnd).arg(length)));
    }

    // The window's thread feeds the sound server a tenth of a second ahead;
    // held up longer, as a busy machine holds it for most of a second, the
    // server runs dry for a moment. The sound still plays to its end.
    void aSoundHeldUpMidwayPlaysToItsEnd_data()
    {
        QTest::addColumn<int>("heldUpMs");
        for (int heldUpMs : {200, 900})
            QTest::addRow("held up %d ms", heldUpMs) << heldUpMs;
    }

    void aSoundHeldUpMidwayPlaysToItsEnd()
    {
        QFETCH(int, heldUpMs);
        const platform::PcmSound wave = platform::fliteWave(SpokenCallsign::phonetic(QStringLiteral("VP8/G3ABC/MM")));
        const qint64 length = wave.format.durationForBytes(qint32(wave.samples.size()));
        SoundRecorder recorder;
        QVERIFY(recorder.start());

        const qint64 playedAtTheEnd = playedWhenItEnds(platform::Playback::start(wave.format, wave.samples), [&] {
            QTest::qWait(500);
            QThread::msleep(heldUpMs);
        });

        const int heard = SoundRecorder::soundMilliseconds(recorder.stop());
        const int waveSound = SoundRecorder::soundMilliseconds(wave.samples);
        QVERIFY2(playedAtTheEnd >= length,
                 qPrintable(QStringLiteral("%1 of %2 us played").arg(playedAtTheEnd).arg(length)));
        QVERIFY2(heard > 0.9 * waveSound, qPrintable(QStringLiteral("%1 of %2 ms heard").arg(heard).arg(waveSound)));
    }

    // The callsign is heard after "Spotted", whatever the length of its wave.
    void eachSpotIsHeardBeyondSpotted_data()
    {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<bool>("phonetic");
        for (const char *callsign : {"K1A", "W3C", "JA1XYZ", "VP8/G3ABC/MM"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 phonetic").arg(callsign))) << callsign << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 letter by letter").arg(callsign))) << callsign << false;
        }
    }

    void eachSpotIsHeardBeyondSpotted()
    {
        QFETCH(QString, callsign);
        QFETCH(bool, phonetic);
        FreshRun run;
        FreshRun::openStore();
        platform::FliteSpeaker flite;
        platform::setSpeaker(&flite);
        const auto uninstall = qScopeGuard([] { platform::setSpeaker(nullptr); });
        QTcpServer nodeServer;
        QTcpSocket *node = connectSpeakingConsole(nodeServer);
        QVERIFY(node);
        Talvorek::instance()->PhoneticBtn->setValue(phonetic);

        // A spot line with a blank callsign column says "Spotted" alone.
        const int spottedAlone = heard(flite, [&] { node->write(spotLine("")); }, 1);
        const int spot = heard(flite, [&] { node->write(spotLine(callsign.toLatin1())); }, 2);
        // Speech comes and goes in 10 ms stretches: some leeway.
        const int callsignWave = SoundRecorder::soundMilliseconds(
            platform::fliteWave(SpokenCallsign::announcement(callsign, phonetic).at(1)).samples);
        qInfo("spot %d ms, Spotted alone %d ms, callsign wave %d ms", spot, spottedAlone, callsignWave);
        QVERIFY2(spottedAlone > 0 && spot > spottedAlone + 0.9 * callsignWave,
                 qPrintable(QStringLiteral("spot %1 ms, Spotted alone %2 ms, the callsign's wave %3 ms")
                                .arg(spot).arg(spottedAlone).arg(callsignWave)));
    }

    // The watchdog says the next text over one that runs too long.
    void aTextSaidOverIsCutOffAndNeverEnds()
    {
        platform::FliteSpeaker flite;
        const QString longText = SpokenCallsign::phonetic(QStringLiteral("VP8/G3ABC/MM"));
        QSignalSpy ends(&flite, &platform::Speaker::finished);
        SoundRecorder recorder;
        QVERIFY(recorder.start());

        flite.say(longText);
        QTest::qWait(500);
        flite.say(QStringLiteral("Spotted"));
        QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 30000);
        QTest::qWait(4000); // as long as the rest of the long text would take

        QCOMPARE(ends.count(), 1);
        const int heardInAll = SoundRecorder::soundMilliseconds(recorder.stop());
        const auto waveSound = [](const QString &text) {
            return SoundRecorder::soundMilliseconds(platform::fliteWave(text).samples);
        };
        QVERIFY2(heardInAll < waveSound(QStringLiteral("Spotted")) + waveSound(longText) / 2,
                 qPrintable(QStringLiteral("%1 ms heard").arg(heardInAll)));
    }

    // A callsign that the voice takes longer over than the watchdog's first
    // guess is heard whole while the next spot waits.
    void aLongWaveIsPlayedWholeWhileTheNextWaits()
    {
        platform::FliteSpeaker flite;
        SpeechQueue queue(flite);
        QSignalSpy ends(&flite, &platform::Speaker::finished);

        queue.say(SpokenCallsign::announcement(QStringLiteral("&&&&&&&&&&&&"), false));
        queue.say(SpokenCallsign::announcement(QStringLiteral("K1A"), false));
        QTRY_VERIFY_WITH_TIMEOUT(!queue.isSpeaking(), 30000);

        QCOMPARE(ends.count(), 4); // a text said over never ends
    }

    void spotsAfterTheServerHasGoneAreShownAndPassedOver()
    {
        FreshRun run;
        FreshRun::openStore();
        platform::FliteSpeaker flite;
        platform::setSpeaker(&flite);
        const auto uninstall = qScopeGuard([] { platform::setSpeaker(nullptr); });
        QSignalSpy spoken(&flite, &platform::Speaker::finished);
        QTcpServer nodeServer;
        QTcpSocket *node = connectSpeakingConsole(nodeServer);
        QVERIFY(node);

        node->write(spotLine("K1ABC"));
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 30000); // "Spotted", then the callsign

        m_server.stop();
        QTRY_VERIFY(!PrivateSoundServer::outputOpens());
        node->write(spotLine("K2DEF"));
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 4, 30000);
        QVERIFY(Talvorek::instance()->EditField1->toPlainText().contains(QStringLiteral("K2DEF")));
    }

private:
    // How much of the sound the server had played when the playback ended,
    // with `meanwhile` done as it plays; -1 when it did not start or end.
    template<typename Meanwhile>
    static qint64 playedWhenItEnds(platform::Playback *started, Meanwhile meanwhile)
    {
        QPointer<platform::Playback> playback = started;
        if (!playback)
            return -1;
        qint64 played = -1;
        const QObject listening; // drops the connection should the playback outlive the wait
        QObject::connect(playback, &platform::Playback::ended, &listening, [&] { played = playback->playedUSecs(); });
        meanwhile();
        return QTest::qWaitFor([&] { return !playback; }, 10000) ? played : -1;
    }

    // How long the speakers sound while `act` has the speaker say `texts` texts.
    template<typename Act>
    static int heard(platform::Speaker &speaker, Act act, int texts)
    {
        SoundRecorder recorder;
        if (!recorder.start())
            return -1;
        QSignalSpy spoken(&speaker, &platform::Speaker::finished);
        act();
        if (!QTest::qWaitFor([&] { return spoken.count() >= texts; }, 30000))
            return -1;
        return SoundRecorder::soundMilliseconds(recorder.stop());
    }

    PrivateSoundServer m_server;
};

QTEST_MAIN(SoundServerTest)
#include "tst_soundserver.moc"
