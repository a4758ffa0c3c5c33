#pragma once

#include "console/HotButton.h"
#include "console/ReceivedTextPass.h"
#include "platform/Anchors.h"
#include "platform/AppWindow.h"
#include "platform/ControlArray.h"

class QAction;
class QGroupBox;
class SpeechQueue;
class TNCEmulator;

namespace platform {
class BevelButton;
class BusyWheel;
class Canvas;
class CheckBox;
class PushButton;
class StaticText;
class TcpSocket;
class TextArea;
class TextField;
class Timer;
class Toolbar;
}

// The cluster console, the application's main window: the pane that shows
// what the node sends, the spot entry, the command line, the ten hot
// buttons, the alert switches and the toolbar. At most one exists; closing it
// ends the application.
class Talvorek : public platform::AppWindow
{
    Q_OBJECT
public:
    Talvorek();

    // The open console, or a new one, built and opened.
    static Talvorek *instance();

    // Controls, in the order the window creates them.
    platform::TextArea *EditField1 = nullptr;
    QAction *ConnectToolBarItem = nullptr;
    QAction *SettingsToolbarItem = nullptr;
    QAction *ToolbarItem1 = nullptr;
    platform::TextField *DXCallsign = nullptr;
    platform::TextField *Frequency = nullptr;
    platform::TextField *DXLocator = nullptr;
    platform::TextField *Comment = nullptr;
    platform::TextField *InputField = nullptr;
    platform::PushButton *ConnectBtn = nullptr;
    platform::PushButton *SendBtn = nullptr;
    platform::ControlArray<::HotButton> HotButton{QStringLiteral("HotButton")};
    platform::CheckBox *BellBtn = nullptr;
    platform::CheckBox *VoiceBtn = nullptr;
    platform::CheckBox *CheckBox3 = nullptr; // hidden: holds the pause state of the pane
    platform::StaticText *StaticText1 = nullptr;
    platform::StaticText *StaticText2 = nullptr;
    platform::StaticText *StaticText3 = nullptr;
    platform::PushButton *SpotBtn = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    platform::StaticText *StaticText4 = nullptr;
    platform::StaticText *distancetext = nullptr;
    platform::StaticText *BearingText = nullptr;
    platform::PushButton *Clearbtn = nullptr;
    platform::BevelButton *BevelButton1 = nullptr;
    platform::StaticText *StaticText5 = nullptr;
    platform::BusyWheel *ChasingArrows1 = nullptr;
    platform::Timer *Timer1 = nullptr;
    platform::StaticText *LastSpot = nullptr;
    platform::TcpSocket *TelnetSocket1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    platform::BevelButton *SetupBtn = nullptr;
    platform::Canvas *Locked = nullptr;
    QAction *VoiceToolbarItem = nullptr;
    QAction *BeepToolbarItem = nullptr;
    platform::Timer *ConnectTimer = nullptr;
    platform::Timer *Timer2 = nullptr;
    platform::CheckBox *PhoneticBtn = nullptr;
    QGroupBox *GroupBox3 = nullptr;

    // Makes or drops the serial bridge as the preferences say; false when it
    // reported a port that is missing or cannot be opened.
    bool Initialise();

    // Writes one line and CR LF to the node and shows the busy wheel.
    void sendCommand(const QString &line);

    // Starts connecting to the node the settings name; a log-off still under
    // way is finished first.
    void Connect();
    // Closes the connection and puts the controls back as for no connection.
    void Disconnect();
    // What one read of the node brought: spots among its whole lines (label,
    // beep, speech) and its text at the end of the pane.
    void parsedata(const ReceivedText &received);

    // Opens the web map at the locator's point, while the DX locator field
    // holds enough of a locator to place it.
    void showmap(const QString &locator);

    // Mails the alert text to the configured recipient in a new mail progress
    // window. Nothing in the program calls it yet.
    void SendEmailAlert(const QString &alertText);

    void eventEnableMenuItems() override;

    // Control handlers.
    void EditField1_MouseExit();
    void EditField1_MouseEnter();
    void ConnectToolBarItem_Open();
    void ConnectToolBarItem_Action();
    void SettingsToolbarItem_Open();
    void SettingsToolbarItem_Action();
    void ToolbarItem1_Open();
    void ToolbarItem1_Action();
    void DXCallsign_GotFocus();
    void Frequency_TextChange();
    void Frequency_GotFocus();
    void Comment_GotFocus();
    void InputField_LostFocus();
    void InputField_GotFocus();
    void ConnectBtn_Action();
    void SendBtn_Action();
    void HotButton_Action(int index);
    void BellBtn_Action();
    void VoiceBtn_Action();
    void CheckBox3_Action();
    void SpotBtn_Action();
    void Clearbtn_Action();
    void BevelButton1_Action();
    void Timer1_Action();
    void TelnetSocket1_SendComplete(bool cancelledByUser);
    void TelnetSocket1_Error();
    void TelnetSocket1_DataAvailable();
    void TelnetSocket1_Connected();
    void SetupBtn_Action();
    void VoiceToolbarItem_Action();
    void BeepToolbarItem_Action();
    void ConnectTimer_Action();
    void Timer2_Action();
    void PhoneticBtn_Action();

    // Menu handlers; both return false.
    bool _EditOstrabelPreferences_Action();
    bool _EditEditButtons_Action();

protected:
    void layoutWindow() override;
    void createControls() override;
    void eventOpen() override;
    bool eventCancelClose() override;
    void eventClose() override;
    void eventActivate() override;
    void eventDeactivate() override;

    bool gBell = false;        // beep when a spot arrives
    bool gSpeech = false;      // speak when a spot arrives
    bool gFreeze = false;      // the pane is paused
    bool gInBackground = false; // the window is inactive: the mouse pauses nothing
    TNCEmulator *TNC = nullptr; // the serial bridge, while there is one

private:
    void replaceBridge(TNCEmulator *bridge);
    void serialLineLost();
    void receiveUnlessHeld();
    void resumeReceiving();
    void receive();
    void appendToPane(const QString &text);
    void showConnectIdle();
    SpeechQueue &speech();

    void _CreateControls0();
    void _CreateControls1();
    void nameForScreenReaders();
    void AddMenuHandlers();
    void createHotButton(int index);
    template <class Control>
    Control *design(Control *control, const char *name, const QRect &frame, platform::Anchors anchors,
                    int tabIndex);

    platform::Toolbar *m_toolbar = nullptr;
    platform::AnchorLayout *m_anchors = nullptr;

    ReceivedTextPass m_received;
    bool m_backlog = false; // the node sent text that waits while the pane is paused or the serial line is behind
    SpeechQueue *m_speech = nullptr; // made at the first announcement
};
