/*
 * Runs the application-wide start-up and the Help menu's actions. Event_Open sets the line-ending
 * globals, names the preference store so that it reads its file, opens the update window when the
 * autoupdate preference is on, and then loads clusters.txt into the four cluster globals,
 * replacing all four together.
 */
#include "core/AppClass.h"

#include "AppVersion.h"
#include "core/AboutWin.h"
#include "core/ClusterList.h"
#include "core/Globals.h"
#include "core/Menu.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "network/UpdateWindow.h"
#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "platform/Timer.h"

#include <QFile>
#include <QPushButton>

namespace {
constexpr char kClusterListFile[] = "clusters.txt";
}

void AppClass::Event_Open()
{
    setLineEndings();
    Prefs::SetName(QStringLiteral("Ostrabel Preferences"), QStringLiteral("????"));
    // This must come after SetName, because before it a get only returns its default. When the
    // name is absent, false is stored and written to the file.
    if (Prefs::GetBooleanValue(PrefKeys::autoUpdate, false, false)) {
        UpdateWindow *update = UpdateWindow::instance();
        update->automaticCheck = true;
        update->showModal();
    }
    ReadClusterList();
}

void AppClass::Event_EnableMenuItems()
{
    About()->enable();
}

bool AppClass::_About_Action()
{
    AboutWin *about = AboutWin::instance();
    if (!about)
        return false;
    about->showInFront();
    about->PushButton1->setEnabled(true);
    about->Timer2->setPeriod(5000);
    return false;
}

bool AppClass::_HelpCheckforupdates_Action()
{
    if (UpdateWindow *update = UpdateWindow::instance())
        update->showModal();
    return false;
}

void AppClass::ReadClusterList()
{
    QFile file(platform::Folders::application().filePath(QLatin1String(kClusterListFile)));
    // A file that cannot be read is reported like a missing one; the lists stay as they are.
    if (!file.open(QIODevice::ReadOnly)) {
        platform::desktop().showMessage(QStringLiteral("Warning - clusters.txt file missing from Brevorn folder"));
        return;
    }
    // For the bytes "a,1,x,n\nb,2" the columns come back as address "", a, b; port "", 1, 2; type
    // "", x, ""; name "", n, "". All four have the same length.
    const ClusterList list = parseClusterList(file.readAll());
    gClusterAddress = list.address;
    gClusterport = list.port;
    gClusterType = list.type;
    gClusterName = list.name;
}

QString AppClass::ShortVersion() const { return QString::fromLatin1(AppVersion::shortText); }
int AppClass::MajorVersion() const { return AppVersion::major; }
int AppClass::MinorVersion() const { return AppVersion::minor; }
int AppClass::BugVersion() const { return AppVersion::revision; }
