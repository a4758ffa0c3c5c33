#include "console/Talvorek.h"
#include "core/Globals.h"
#include "platform/AudioOutput.h"
#include "platform/CheckBox.h"
#include "platform/Playback.h"
#include "platform/PushButton.h"
#include "platform/Sound.h"
#include "platform/Speaker.h"
#include "platform/TextArea.h"
#include "support/FreshRun.h"
#include "support/PrivateSoundServer.h"
#include "support/TestFolders.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextToSpeech>
#include <QtTest>

#include <memory>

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
        QVERIFY(platform::audioOutputOpens());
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

        QPointer<platform::Playback> playback = sound->playOnSpeakers();
        QVERIFY(playback);
        qint64 playedAtTheEnd = -1;
        connect(playback, &platform::Playback::ended, this,
                [&] { playedAtTheEnd = playback->playedUSecs(); });
        QTRY_VERIFY_WITH_TIMEOUT(!playback, 10000);
        QVERIFY2(playedAtTheEnd >= length,
                 qPrintable(QStringLiteral("%1 of %2 us played").arg(playedAtTheEnd).arg(length)));
    }

    // Qt 6.4's flite crashed on the first text after the server had gone.
    void spotsAfterTheServerHasGoneAreShownAndPassedOver()
    {
        if (!QTextToSpeech::availableEngines().contains(QStringLiteral("flite")))
            QSKIP("No flite voice");
        FreshRun run;
        FreshRun::openStore();
        const std::unique_ptr<platform::Speaker> flite(platform::newSpeaker(QStringLiteral("flite"), nullptr));
        platform::setSpeaker(flite.get());
        const auto uninstall = qScopeGuard([] { platform::setSpeaker(nullptr); });
        QSignalSpy spoken(flite.get(), &platform::Speaker::finished);
        QTcpServer nodeServer;
        QVERIFY(nodeServer.listen(QHostAddress::LocalHost));
        Talvorek *console = Talvorek::instance();
        gCallsign = QStringLiteral("N0CALL");
        gAddress = QStringLiteral("127.0.0.1");
        gPort = nodeServer.serverPort();
        console->VoiceBtn->setValue(true);
        console->ConnectBtn->click();
        QTRY_VERIFY(nodeServer.hasPendingConnections());
        QTcpSocket *node = nodeServer.nextPendingConnection();

        node->write(spotLine("K1ABC"));
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 2, 30000); // "Spotted", then the callsign

        m_server.stop();
        QTRY_VERIFY(!platform::audioOutputOpens());
        node->write(spotLine("K2DEF"));
        QTRY_COMPARE_WITH_TIMEOUT(spoken.count(), 4, 30000);
        QVERIFY(console->EditField1->toPlainText().contains(QStringLiteral("K2DEF")));
    }

private:
    static QByteArray spotLine(const char *dxCallsign)
    {
        return QByteArray("DX de N0TEST:    14025.0  ") + QByteArray(dxCallsign).leftJustified(13) + "cw\a\r\n";
    }

    PrivateSoundServer m_server;
};

QTEST_MAIN(SoundServerTest)
#include "tst_soundserver.moc"
