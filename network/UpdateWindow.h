#pragma once

#include "platform/AppWindow.h"

// The update check's window. For now it closes itself as soon as it opens,
// which is all that start-up and the Help menu rely on.
class UpdateWindow : public platform::AppWindow
{
    Q_OBJECT
public:
    static UpdateWindow *instance();

    bool automaticCheck = false;

protected:
    void layoutWindow() override;
    void eventOpen() override;
};
