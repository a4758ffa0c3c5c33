#include "core/Startup.h"

#include "core/AboutWin.h"
#include "core/AppClass.h"
#include "core/Menu.h"
#include "core/Resources.h"

#include <QApplication>

#include <memory>

namespace {

std::unique_ptr<AppClass> application;

void _NewAppInstance()
{
    Menu::instance();
    application = std::make_unique<AppClass>();
}

void _ApplicationAddMenuHandlers()
{
    platform::MenuHandlers &handlers = Menu::instance().applicationHandlers();
    handlers.bind(QStringLiteral("About"), [] { return App()->_About_Action(); });
    handlers.bind(QStringLiteral("HelpCheckforupdates"), [] { return App()->_HelpCheckforupdates_Action(); });
    Menu::instance().applicationEnablingHandler = [] { App()->Event_EnableMenuItems(); };
}

void _MakeDefaultView()
{
    AboutWin::instance();
}

}

AppClass *App()
{
    return application.get();
}

void startApplication()
{
    // The console's close ends the run; the splash closing must not.
    QApplication::setQuitOnLastWindowClosed(false);
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
    // The application's open handler runs to its end before the default window
    // is even created, so the about box's timer starts after the store is loaded.
    App()->Event_Open();
    _MakeDefaultView();
}

void finishApplication()
{
    releaseSounds();
}
