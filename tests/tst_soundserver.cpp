#include "platform/Playback.h"
#include "platform/Sound.h"
#include "support/PrivateSoundServer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>
#include <QPointer>
#include <QtTest>

namespace {

// Whether Qt can open a stream on the default output at this moment.
bool outputOpens()
{
    QAudioFormat format;
    format.setSampleRate(22050);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSink sink(QMediaDevices::defaultAudioOutput(), format);
    return sink.start() && sink.error() == QAudio::NoError;
}

}

// Sounds as the speakers get them, from a sound server of the test's own.
class SoundServerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!PrivateSoundServer::isInstalled())
            QSKIP("No PulseAudio server to play to");
        QVERIFY(m_server.start());
        QVERIFY(outputOpens());
    }

    void soundsPlayToTheirEnd_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("shorter than the server's buffer") << "Clickdn.aif";
        QTest::newRow("connected") << "Slide.aiff";
        QTest::newRow("two croaks") << "Frog.aif";
    }

    void soundsPlayToTheirEnd()
    {
        QFETCH(QString, fileName);
        const auto sound = platform::Sound::fromAiffFile(
            QString::fromLocal8Bit(qgetenv("BREVORN_SOURCE_DIR")) + QStringLiteral("/resources/") + fileName);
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

private:
    PrivateSoundServer m_server;
};

QTEST_MAIN(SoundServerTest)
#include "tst_soundserver.moc"
