#pragma once

#include "platform/AppWindow.h"

// The console window. (Placeholder until the console is built.)
class Talvorek : public platform::AppWindow
{
    Q_OBJECT
public:
    static Talvorek *instance();
};
