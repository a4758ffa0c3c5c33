#pragma once

#include "platform/AppWindow.h"

class QProgressBar;

namespace platform {
class HttpGet;
class PushButton;
class StaticText;
class Timer;
}

// Asks the maker's web host once whether another version is on offer, reports
// the outcome or offers the download, and then closes itself, whatever happened.
class UpdateWindow : public platform::AppWindow
{
    Q_OBJECT
public:
    static UpdateWindow *instance();

    // Set by the start-up check: a current version then closes the window quietly.
    bool automaticCheck = false;

    platform::PushButton *PushButton1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    platform::HttpGet *hp = nullptr;
    platform::StaticText *StaticText1 = nullptr;
    platform::Timer *Timer1 = nullptr;
    // Ends a request that has not come back whole in this time.
    platform::Timer *TransferTimer = nullptr;
    static constexpr int kTransferTimeout = 30000;

protected:
    void layoutWindow() override;
    void createControls() override;
    void eventOpen() override;
    void eventClose() override;

private:
    void PushButton1_Action();
    void hp_Error(int code);
    void hp_PageReceived(const QString &content);
    void hp_ReplyTooLarge();
    void Timer1_Action();
    void TransferTimer_Action();
    void reportUnusableContent();
    void endRequest();
    void askUpgrade(const QString &version, const QString &description, const QString &downloadAddress, bool free);
};
