#pragma once

#include "platform/AppWindow.h"

namespace platform {
class Canvas;
class CheckBox;
class PushButton;
class StaticText;
}

// The question asked before the console, and with it the application,
// closes. It only reports the answer; the console decides what follows. Its
// check box switches the question off for later closes.
class SureWin : public platform::AppWindow
{
    Q_OBJECT
public:
    // What Init returns.
    enum Answer { NoAnswer = 0, Yes = 1, DontClose = 2 };

    // The open question, or a new one. Unlike other windows it is made also
    // while the application quits, since a quit is what it asks about.
    static SureWin *instance();

    // Shows the question modally, closes it once it has been answered or has
    // gone away, and returns the answer. The window argument plays no part.
    int Init(QWidget *parent);

    platform::PushButton *PushButton1 = nullptr; // "Yes"
    platform::PushButton *PushButton2 = nullptr; // "Don't Close"
    platform::StaticText *StaticText1 = nullptr;
    platform::Canvas *Canvas1 = nullptr;
    platform::StaticText *StaticText2 = nullptr;
    platform::CheckBox *CheckBox1 = nullptr; // "Don't show this again"

    qint32 buttonpushed = NoAnswer;

protected:
    void layoutWindow() override;
    void createControls() override;

private:
    void PushButton1_Action();
    void PushButton2_Action();
    void CheckBox1_Action();
};
