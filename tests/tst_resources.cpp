/*
 * Tests the accessors that load pictures and sounds from the resources folder on first use and
 * keep what they load. Two tables pair each file name with its accessor and the expected result.
 * The data-driven slots pick a table entry by index, install the project resources into a
 * TestFolders tree and call the accessor. resetResourceCaches runs before and after every test, so
 * each test starts from a first use. Later slots delete, add late or damage files around a first
 * call to show which outcomes are kept, and gives() answers for any table entry whether its
 * accessor yields something.
 */
#include "core/Globals.h"
#include "core/Resources.h"
#include "platform/Sound.h"
#include "support/RecordingDesktop.h"
#include "support/TestFolders.h"

#include <QtTest>

namespace {

// Expected properties of one picture: its file name, the accessor that returns a reference to the
// kept pixmap, the exact size in pixels, and what the white ground becomes.
struct PictureResource
{
    const char *fileName;
    const QPixmap &(*accessor)();
    QSize size;
    // When true the top-left pixel must be opaque white; when false it must have alpha 0. Only the
    // grey globe entry in kPictures sets it.
    bool whiteOpaque;
};

// The row index of pictureLoads points into this table; sizes are compared exactly with
// QPixmap::size.
const PictureResource kPictures[] = {
    {"smallglobe.pict", smallglobe, {74, 70}, false},
    {"smallgreyglobe.pict", smallgreyglobe, {25, 25}, true},
    {"newpadlock.tiff", newpadlock, {11, 15}, false},
    {"SpeakerON.tiff", SpeakerON, {32, 32}, false},
    {"SpeakerOFF.tiff", SpeakerOFF, {32, 32}, false},
};

// The SoundHandle is tested as a boolean, dereferenced with ->, compared by get() and converted to
// a std::weak_ptr, so it behaves as a shared pointer in which null means no sound.
struct SoundResource
{
    const char *fileName;
    SoundHandle (*accessor)();
};

const SoundResource kSounds[] = {
    {"Clickdn.aif", Clickdn},
    {"Slide.aiff", Slide},
    {"Frog.aif", Frog},
};

// Reads from the project's own resources, not the test folder, and gives an empty array when the
// file can't be opened; damagedFileGivesNothing_data then fails its size check instead of building
// rows from nothing.
QByteArray projectResource(const QString &fileName)
{
    QFile file(TestFolders::projectResources().filePath(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    // Truncate replaces anything already at the path, so the file holds exactly the given bytes;
    // the write must report every byte written.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// Whether the accessor for this file hands out anything.
bool gives(const QString &fileName)
{
    // Looks in the picture table first, then the sound table; a picture counts when the pixmap
    // isn't null, a sound when the handle isn't null. A name in neither table stops the whole run
    // with qFatal, so a mistyped row can't pass as "gives nothing".
    for (const PictureResource &picture : kPictures) {
        if (fileName == QLatin1String(picture.fileName))
            return !picture.accessor().isNull();
    }
    for (const SoundResource &sound : kSounds) {
        if (fileName == QLatin1String(sound.fileName))
            return sound.accessor() != nullptr;
    }
    qFatal("no accessor for %s", qPrintable(fileName));
}

// True when some pixel is fully opaque and not pure white; the mask drops the alpha byte before
// comparing. Opaque white 0xFFFFFFFF doesn't count, opaque black 0xFF000000 does, and a
// half-transparent pixel of any colour doesn't.
bool hasOpaqueColour(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) != 0xFFFFFF)
                return true;
        }
    }
    return false;
}

}

class ResourcesTest : public QObject
{
    Q_OBJECT
private slots:
    // Clearing on both sides keeps an object loaded in one test or row from reaching the next,
    // whose TestFolders tree is new.
    void init() { resetResourceCaches(); }
    void cleanup() { resetResourceCaches(); }

    void pictureLoads_data()
    {
        QTest::addColumn<int>("index");
        // Rows are named after the file and carry only the index into kPictures.
        for (int i = 0; i < int(std::size(kPictures)); ++i)
            QTest::newRow(kPictures[i].fileName) << i;
    }
    void pictureLoads()
    {
        QFETCH(int, index);
        const PictureResource &resource = kPictures[index];
        TestFolders folders;
        folders.installProjectResources();

        // The reference stays valid after the call because the accessor returns the kept pixmap,
        // as callsShareOneObject checks by address.
        const QPixmap &picture = resource.accessor();
        QCOMPARE(picture.size(), resource.size);
        const QImage image = picture.toImage();
        // Shows the decoded picture has some opaque colour, not just a transparent or white field.
        QVERIFY(hasOpaqueColour(image));
        // Every picture is drawn on a white ground: the corner shows what became of the white.
        const QRgb corner = image.pixel(0, 0);
        if (resource.whiteOpaque)
            QCOMPARE(corner, qRgba(255, 255, 255, 255));
        else
            QCOMPARE(qAlpha(corner), 0);
    }

    void soundLoads_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kSounds)); ++i)
            QTest::newRow(kSounds[i].fileName) << i;
    }
    void soundLoads()
    {
        QFETCH(int, index);
        const SoundResource &resource = kSounds[index];
        TestFolders folders;
        folders.installProjectResources();

        const SoundHandle sound = resource.accessor();
        QVERIFY(sound);
        QCOMPARE(sound->name(), QString::fromLatin1(resource.fileName));
        QCOMPARE(sound->format().sampleFormat(), QAudioFormat::Int16);
        QCOMPARE(sound->format().sampleRate(), 22050);
        QCOMPARE(sound->format().channelCount(), 1);
        QVERIFY(!sound->pcm().isEmpty());
        // durationForBytes gives microseconds, so each sound must last under one second at 22050
        // Hz, 16-bit mono.
        QVERIFY(sound->format().durationForBytes(sound->pcm().size()) < 1000000);

        // RecordingDesktop records the name of each sound played while it exists, so exactly one
        // entry shows playSound reached it once.
        RecordingDesktop desktop;
        playSound(sound);
        QCOMPARE(desktop.soundsPlayed, QStringList{sound->name()});
    }

    void keptObjectIsHandedOutWithoutRereading_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("picture") << QStringLiteral("SpeakerOFF.tiff");
        QTest::newRow("sound") << QStringLiteral("Slide.aiff");
    }
    // The first call loads and keeps the object; removing the file then shows the second call is
    // answered from what was kept, not from the disk.
    void keptObjectIsHandedOutWithoutRereading()
    {
        QFETCH(QString, fileName);
        TestFolders folders;
        folders.installProjectResources();

        QVERIFY(gives(fileName));
        QVERIFY(QFile::remove(folders.resources().filePath(fileName)));
        QVERIFY(gives(fileName));
    }

    void callsShareOneObject()
    {
        TestFolders folders;
        folders.installProjectResources();
        // The same address and cacheKey show one kept pixmap; equal raw pointers show one shared
        // Sound object.
        QCOMPARE(&smallglobe(), &smallglobe());
        QCOMPARE(smallglobe().cacheKey(), smallglobe().cacheKey());
        QCOMPARE(Frog().get(), Frog().get());
    }

    void soundMissingAtFirstUseStaysMissing()
    {
        TestFolders folders;
        RecordingDesktop desktop;
        // Before the resources are installed the sound is missing, and playSound of the null
        // handle must record nothing.
        QVERIFY(!Slide());
        playSound(Slide());

        folders.installProjectResources();
        // Unlike a picture (see pictureMissingAtFirstUseLoadsOnceBack), a missing sound is kept as
        // missing, so installing the file later changes nothing.
        QVERIFY(!Slide());
        QVERIFY(desktop.soundsPlayed.isEmpty());
    }

    void soundEffectsOffReadNoSoundFile()
    {
        TestFolders folders;
        RecordingDesktop desktop;
        gSoundEffects = false;
        // playSoundEffect receives the accessor itself, so with effects off it can skip calling
        // it. The resources aren't installed yet, so a call here would have kept the sound as
        // missing and the play below would record nothing.
        playSoundEffect(Slide);

        // Had the file been read, the kept sound would play now without it.
        folders.installProjectResources();
        gSoundEffects = true;
        playSoundEffect(Slide);
        QCOMPARE(desktop.soundsPlayed, QStringList{"Slide.aiff"});
    }

    // A missing picture is not kept: both early calls find nothing, and the call after installing
    // loads the file.
    void pictureMissingAtFirstUseLoadsOnceBack()
    {
        TestFolders folders;
        QVERIFY(SpeakerON().isNull());
        QVERIFY(SpeakerON().isNull());

        folders.installProjectResources();
        QVERIFY(!SpeakerON().isNull());
    }

    void releasingLetsGoOfTheSounds()
    {
        TestFolders folders;
        folders.installProjectResources();
        const std::weak_ptr<const platform::Sound> frog = Frog();
        QVERIFY(!frog.expired());

        // The weak pointer expiring shows nothing but the kept set held Frog's Sound; afterwards
        // the accessor gives nothing even though the file is still installed.
        releaseSounds();
        QVERIFY(frog.expired());
        QVERIFY(!Frog());
    }

    void damagedFileGivesNothing_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");

        // Cut points: inside the file header, the frame, the version, the header
        // opcode, the clip region, the pixel map, its colour table, its rows, and
        // just before the end opcode.
        for (const char *name : {"smallglobe.pict", "smallgreyglobe.pict"}) {
            // The size guard keeps every fixed cut, up to 700, inside the file, so each row is a
            // true prefix; a cut of 0 writes an empty file.
            const QByteArray pict = projectResource(QString::fromLatin1(name));
            QVERIFY(pict.size() > 700);
            for (int cut : {0, 100, 514, 522, 530, 548, 562, 580, 630, 700, int(pict.size()) - 40, int(pict.size()) - 2})
                QTest::newRow(qPrintable(QStringLiteral("%1 cut at %2").arg(QLatin1String(name)).arg(cut)))
                        << QString::fromLatin1(name) << pict.left(cut);
        }
        QByteArray unknownOpcode = projectResource(QStringLiteral("smallglobe.pict"));
        unknownOpcode[526] = '\x00'; // the header opcode 0x0C00 becomes 0x00A0
        unknownOpcode[527] = '\xA0';
        QTest::newRow("pict with an unknown opcode") << QStringLiteral("smallglobe.pict") << unknownOpcode;

        // Cut points: inside the FORM header, the COMM chunk, the SSND header,
        // and one byte short of the last sample.
        const QByteArray aiff = projectResource(QStringLiteral("Slide.aiff"));
        QVERIFY(aiff.size() > 100);
        for (int cut : {0, 6, 12, 20, 30, 40, 50, 56, int(aiff.size()) - 1})
            QTest::newRow(qPrintable(QStringLiteral("Slide.aiff cut at %1").arg(cut)))
                    << QStringLiteral("Slide.aiff") << aiff.left(cut);

        // A repeatable 4000-byte pattern of values 0 to 250, written under a picture name, a TIFF
        // name and a sound name so each loader must turn it down.
        QByteArray garbage(4000, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) % 251);
        for (const char *name : {"smallglobe.pict", "SpeakerON.tiff", "Frog.aif"})
            QTest::newRow(qPrintable(QStringLiteral("garbage %1").arg(QLatin1String(name))))
                    << QString::fromLatin1(name) << garbage;
    }
    void damagedFileGivesNothing()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        TestFolders folders;
        // Only the damaged file is written; the project resources are not installed, so the
        // accessor sees nothing but these bytes.
        writeFile(folders.resources().filePath(fileName), content);
        QVERIFY(!gives(fileName));
    }
};

// QTEST_MAIN sets up a GUI application object, which QPixmap needs.
QTEST_MAIN(ResourcesTest)
#include "tst_resources.moc"
