/*
 * Loads a fixed set of pictures and sounds from the resources folder when they are first asked
 * for, and keeps them. A KeptPicture whose load fails tries again on each get(), while a KeptSound
 * makes one attempt and keeps the result until forget(). Pictures marked Transparent have their
 * pure-white pixels cleared. releaseSounds drops the sound handles but leaves them marked as
 * tried, so later calls get nothing. resetResourceCaches clears both kinds back to their untried
 * state.
 */
#include "core/Resources.h"

#include "core/Globals.h"

#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "platform/PictReader.h"
#include "platform/SmallFile.h"
#include "platform/Sound.h"

#include <QImageReader>

#include <optional>

namespace {

enum class White { Opaque, Transparent };

QImage readPicture(const QString &path)
{
    // Only a ".pict" name goes through the platform PICT reader; any other name is read with the
    // TIFF format forced, and a failed read gives a null image.
    if (path.endsWith(QLatin1String(".pict")))
        return platform::readPict(platform::readSmallFile(path));
    return QImageReader(path, "tiff").read();
}

QPixmap withWhiteTransparent(QImage image)
{
    // After ARGB32 conversion each scan line holds exactly one QRgb per pixel with an alpha
    // channel, which the cast below relies on.
    image = std::move(image).convertToFormat(QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only fully opaque pure white matches, since qRgb sets alpha to 255; near-white
            // pixels stay as they are.
            if (line[x] == white)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(image);
}

// One picture file, kept once it has loaded; a failed load is tried again.
class KeptPicture
{
public:
    KeptPicture(const char *fileName, White white) : m_fileName(QLatin1String(fileName)), m_white(white) {}

    const QPixmap &get()
    {
        if (!m_picture)
            load();
        if (m_picture)
            return *m_picture;
        // On failure callers get a reference to one shared null pixmap, which lives to the end of
        // the run.
        static const QPixmap none;
        return none;
    }
    void forget() { m_picture.reset(); }

private:
    void load()
    {
        const QDir folder = platform::Folders::resources();
        // Returning without setting m_picture makes the next get() try the load again.
        if (!folder.exists())
            return;
        const QImage image = readPicture(folder.filePath(m_fileName));
        if (image.isNull())
            return;
        m_picture = m_white == White::Transparent ? withWhiteTransparent(image) : QPixmap::fromImage(image);
    }

    QString m_fileName;
    White m_white;
    // Empty until loaded: a QPixmap may not be made before the application object.
    std::optional<QPixmap> m_picture;
};

// One sound file, tried at the first use only, whatever comes of it.
class KeptSound
{
public:
    explicit KeptSound(const char *fileName) : m_fileName(QLatin1String(fileName)) {}

    SoundHandle get()
    {
        if (!m_loaded) {
            // The flag is set before the attempt, so a missing folder or unreadable file is not
            // tried again until forget().
            m_loaded = true;
            const QDir folder = platform::Folders::resources();
            if (folder.exists())
                m_sound = platform::Sound::fromAiffFile(folder.filePath(m_fileName));
        }
        return m_sound;
    }
    // m_loaded stays true, so after this get() returns an empty handle and reads no file.
    void release() { m_sound.reset(); }
    void forget()
    {
        release();
        m_loaded = false;
    }

private:
    QString m_fileName;
    bool m_loaded = false;
    SoundHandle m_sound;
};

// Each object stores only its file name and mode here, so no file is read at static
// initialisation.
KeptPicture smallglobePicture("smallglobe.pict", White::Transparent);
KeptPicture smallgreyglobePicture("smallgreyglobe.pict", White::Opaque);
KeptPicture newpadlockPicture("newpadlock.tiff", White::Transparent);
KeptPicture speakerOnPicture("SpeakerON.tiff", White::Transparent);
KeptPicture speakerOffPicture("SpeakerOFF.tiff", White::Transparent);

KeptSound clickdnSound("Clickdn.aif");
KeptSound slideSound("Slide.aiff");
KeptSound frogSound("Frog.aif");

}

const QPixmap &smallglobe() { return smallglobePicture.get(); }
const QPixmap &smallgreyglobe() { return smallgreyglobePicture.get(); }
const QPixmap &newpadlock() { return newpadlockPicture.get(); }
const QPixmap &SpeakerON() { return speakerOnPicture.get(); }
const QPixmap &SpeakerOFF() { return speakerOffPicture.get(); }

SoundHandle Clickdn() { return clickdnSound.get(); }
SoundHandle Slide() { return slideSound.get(); }
SoundHandle Frog() { return frogSound.get(); }

void playSound(const SoundHandle &sound)
{
    if (sound)
        platform::desktop().play(*sound);
}

void playSoundEffect(SoundHandle (*sound)())
{
    if (gSoundEffects)
        playSound(sound());
}

void releaseSounds()
{
    clickdnSound.release();
    slideSound.release();
    frogSound.release();
}

void resetResourceCaches()
{
    for (KeptPicture *picture : {&smallglobePicture, &smallgreyglobePicture, &newpadlockPicture,
                                 &speakerOnPicture, &speakerOffPicture})
        picture->forget();
    for (KeptSound *sound : {&clickdnSound, &slideSound, &frogSound})
        sound->forget();
}
