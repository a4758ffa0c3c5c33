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
    // The end of a run must not wait on the question asked before a quit.
    gWarn = false;
    platform::quitApplication();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FreshRun::openStore()
{
    setLineEndings();
    Prefs::SetName(QStringLiteral("Ostrabel Preferences"), QStringLiteral("????"));
}
