#pragma once

#include <QBuffer>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <memory>

class QAudioFormat;
class QAudioSink;

namespace platform {

// One sound on its way to the speakers. A sink reports Idle once the sound
// server holds the last bytes, about a tenth of a second before they are
// heard, and freeing it then cuts them off; so the playback keeps its sink
// until the server has played the rest out to the speakers, then frees it and
// itself. A sink also reports Idle when the server runs dry mid-sound, the
// thread that feeds it held up for a moment; the sound goes on from there.
// The application owns every playback, so none outlives it.
class Playback : public QObject
{
    Q_OBJECT
public:
    // Starts the sound on the default output. Nothing when that cannot play it.
    static Playback *start(const QAudioFormat &format, const QByteArray &pcm);

    // How much of the sound the server has played out.
    qint64 playedUSecs() const;

    // Cuts the sound off; the playback ends at once.
    void stop();

signals:
    // The sound has been played out, or cannot be; the playback ends next.
    void ended();

private:
    Playback(QAudioSink *sink, const QByteArray &pcm);
    ~Playback() override;

    void watchState();
    void checkPlayedOut();
    void end();

    QBuffer m_pcm;
    std::unique_ptr<QAudioSink> m_sink; // goes before the buffer it reads
    qint64 m_lengthUSecs;
    QTimer m_playOutCheck;
    QDeadlineTimer m_playOutDeadline;
    bool m_ended = false;
};

}
