#include "support/FreshRun.h"

#include "core/Globals.h"
#include "core/Prefs.h"
#include "core/Resources.h"
#include "platform/Application.h"

#include <QCoreApplication>

FreshRun::FreshRun()
{
    folders.installProjectResources();
    Prefs::Reset();
    resetGlobals();
    resetResourceCaches();
    platform::forgetQuit();
}

FreshRun::~FreshRun()
{
    platform::quitApplication();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FreshRun::openStore()
{
    setLineEndings();
    Prefs::SetName(QStringLiteral("Ostrabel Preferences"), QStringLiteral("????"));
}
