#pragma once

#include "platform/AppWindow.h"

class QLabel;
class QPushButton;

namespace platform {
class StaticText;
class Timer;
}

// The about box: the start-up splash, and the About menu's window. Closing it
// always shows the console, in front unless a modal window is up.
class AboutWin : public platform::AppWindow
{
    Q_OBJECT
public:
    static AboutWin *instance();

    platform::StaticText *StaticText3 = nullptr;
    platform::StaticText *Message = nullptr;
    platform::StaticText *StaticText5 = nullptr;
    QPushButton *PushButton1 = nullptr;
    platform::StaticText *Versiontext = nullptr;
    QLabel *Canvas3 = nullptr;
    platform::Timer *Timer2 = nullptr;
    platform::StaticText *StaticText1 = nullptr;

protected:
    void layoutWindow() override;
    void createControls() override;
    void eventOpen() override;
    void eventClose() override;

private:
    void StaticText5_MouseUp();
    void PushButton1_Action();
    void Timer2_Action();
};
