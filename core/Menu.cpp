/*
 * Builds the menu bar once, on the first call to Menu::instance. Three builders each append a menu
 * title and then its items under that title's name. The functions at the end look items up by
 * name.
 */
#include "core/Menu.h"

using platform::MenuItem;

namespace {

// A title has an empty shortcut and false in both Boolean fields.
MenuItem menuTitle(const char *name, const char *text)
{
    return MenuItem{QString::fromLatin1(name), QString::fromUtf8(text), {}, false, MenuItem::Plain, false};
}

// autoEnable fills both of the item's Boolean fields. The text is read as UTF-8, the name and
// shortcut as Latin-1.
MenuItem menuItem(const char *name, const char *text, const char *shortcut, bool autoEnable,
              MenuItem::Kind kind = MenuItem::Plain)
{
    return MenuItem{QString::fromLatin1(name), QString::fromUtf8(text), QString::fromLatin1(shortcut),
                    autoEnable, kind, autoEnable};
}

}

Menu &Menu::instance()
{
    // A function-local static, so the constructor and its three builders run only once, at the
    // first call.
    static Menu menuBar;
    return menuBar;
}

Menu::Menu()
{
    Untitled1();
    Untitled2();
    Untitled3();
}

void Menu::Untitled1()
{
    appendMenu(menuTitle("UntitledMenu3", "File"));
    appendItem("UntitledMenu3", menuItem("FileQuit", "Quit", "Cmd+Q", true, MenuItem::QuitItem));
}

void Menu::Untitled2()
{
    const QString edit = QStringLiteral("UntitledMenu1");
    appendMenu(menuTitle("UntitledMenu1", "Edit"));
    appendItem(edit, menuItem("EditUndo", "Undo", "Cmd+Z", false));
    appendItem(edit, menuItem("UntitledMenu2", "-", "", false));
    appendItem(edit, menuItem("EditCut", "Cut", "Cmd+X", false));
    appendItem(edit, menuItem("EditCopy", "Copy", "Cmd+C", false));
    appendItem(edit, menuItem("EditPaste", "Paste", "Cmd+V", false));
    appendItem(edit, menuItem("EditClear", "Clear", "", false));
    appendItem(edit, menuItem("EditOstrabelPreferences", "Brevorn Preferences...", "Cmd+,", false,
                          MenuItem::PreferencesItem));
    appendItem(edit, menuItem("EditEditButtons", "Edit Buttons", "Cmd+B", true));
}

void Menu::Untitled3()
{
    appendMenu(menuTitle("UntitledMenu0", "Help"));
    appendItem("UntitledMenu0", menuItem("HelpCheckforupdates", "Check for updates...", "", true));
    appendItem("UntitledMenu0", menuItem("About", "About Brevorn", "", true, MenuItem::AboutItem));
}

MenuItem *About()
{
    // This name must match the one that Untitled3 gives the item.
    return Menu::instance().item(QStringLiteral("About"));
}

MenuItem *EditOstrabelPreferences()
{
    return Menu::instance().item(QStringLiteral("EditOstrabelPreferences"));
}
