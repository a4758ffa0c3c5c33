/*
 * Makes config, bin and Resources folders under a temporary directory and points platform::Folders
 * at them for preferences, application and resources. The destructor clears the overrides, and the
 * temporary directory goes away with the object. installProjectResources copies the project's
 * picture and sound files from the source tree into that Resources folder.
 */
#include "support/TestFolders.h"

#include "platform/Folders.h"

#include <QFile>

TestFolders::TestFolders()
{
    QDir root(m_root.path());
    root.mkpath(QStringLiteral("config"));
    root.mkpath(QStringLiteral("bin"));
    root.mkpath(QStringLiteral("Resources"));
    platform::Folders::overridePreferences(root.filePath(QStringLiteral("config")));
    platform::Folders::overrideApplication(root.filePath(QStringLiteral("bin")));
    platform::Folders::overrideResources(root.filePath(QStringLiteral("Resources")));
}

TestFolders::~TestFolders()
{
    platform::Folders::clearOverrides();
}

QDir TestFolders::preferences() const { return QDir(m_root.filePath(QStringLiteral("config"))); }
QDir TestFolders::application() const { return QDir(m_root.filePath(QStringLiteral("bin"))); }
QDir TestFolders::resources() const { return QDir(m_root.filePath(QStringLiteral("Resources"))); }

QDir TestFolders::projectResources()
{
    // BREVORN_SOURCE_DIR is fixed when the tests are built. If the source tree is moved
    // afterwards, the run ends here.
    const QDir folder(QStringLiteral(BREVORN_SOURCE_DIR "/resources"));
    if (!folder.exists())
        qFatal("The project's resource folder %s is missing: rebuild the tests from the source tree.",
               qPrintable(folder.path()));
    return folder;
}

void TestFolders::installProjectResources() const
{
    const QDir source = projectResources();
    const auto files = source.entryList({QStringLiteral("*.pict"), QStringLiteral("*.tiff"),
                                         QStringLiteral("*.aif"), QStringLiteral("*.aiff")}, QDir::Files);
    for (const QString &name : files)
        QFile::copy(source.filePath(name), resources().filePath(name));
}
