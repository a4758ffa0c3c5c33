#pragma once

#include <QDir>

// The three folders the application works with. Tests point each one at a
// temporary folder of their own.
namespace platform::Folders {

// The per-user preferences folder: the XDG configuration folder.
QDir preferences();
// The folder that holds the executable.
QDir application();
// "Resources" in the parent of the executable's folder.
QDir resources();

void overridePreferences(const QString &path);
void overrideApplication(const QString &path);
void overrideResources(const QString &path);
// Back to the real folders.
void clearOverrides();

}
