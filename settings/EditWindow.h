#pragma once

#include "platform/AppWindow.h"

// Placeholder until the settings windows are built: an empty window of this name.
class EditWindow : public platform::AppWindow
{
    Q_OBJECT
public:
    static EditWindow *instance();
};
