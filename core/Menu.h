#pragma once

#include "platform/MenuModel.h"

// The application's menu bar: File, Edit and Help, built once on first use.
class Menu : public platform::MenuModel
{
public:
    static Menu &instance();

private:
    Menu();
    void Untitled1(); // the File menu
    void Untitled2(); // the Edit menu
    void Untitled3(); // the Help menu
};

// Items of the application's menu bar found by name, for the code that enables them.
platform::MenuItem *About();
platform::MenuItem *EditOstrabelPreferences();
