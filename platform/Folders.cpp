/*
 * Answers the three folders, each from its override when a non-empty one has been set, otherwise
 * from Qt's standard paths or the executable's location. The overrides live in file-scope strings
 * until they are set again or cleared.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace platform::Folders {

namespace {
QString preferencesOverride;
QString applicationOverride;
QString resourcesOverride;
}

QDir preferences()
{
    // An empty path counts as no override.
    if (!preferencesOverride.isEmpty())
        return QDir(preferencesOverride);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QDir application()
{
    if (!applicationOverride.isEmpty())
        return QDir(applicationOverride);
    return QDir(QCoreApplication::applicationDirPath());
}

QDir resources()
{
    if (!resourcesOverride.isEmpty())
        return QDir(resourcesOverride);
    // Built on application(), so an application override moves it too, unless resources has its
    // own; /opt/app/bin gives /opt/app/Resources.
    QDir dir = application();
    dir.cdUp();
    return QDir(dir.filePath(QStringLiteral("Resources")));
}

void overridePreferences(const QString &path) { preferencesOverride = path; }
void overrideApplication(const QString &path) { applicationOverride = path; }
void overrideResources(const QString &path) { resourcesOverride = path; }

void clearOverrides()
{
    preferencesOverride.clear();
    applicationOverride.clear();
    resourcesOverride.clear();
}

}
