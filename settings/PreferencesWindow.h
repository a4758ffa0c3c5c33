#pragma once

#include "platform/AppWindow.h"

class QFrame;
class QGroupBox;
struct PreferencesForm;

namespace platform {
class BevelButton;
class CheckBox;
class PopupMenu;
class PushButton;
class RadioButton;
class StaticText;
class TabPanel;
class TextField;
}

// The preferences dialog: the user's callsign and locator, the cluster node
// (chosen from the cluster list or typed, and added to that list on
// request), the connect time-out, the quit warning, sound effects, the update
// check at start-up and the serial bridge. Save stores it all and Cancel
// drops the edits; the node type and an added node take effect at once.
class PreferencesWindow : public platform::AppWindow
{
    Q_OBJECT
public:
    PreferencesWindow();

    // The open dialog, or a new one, built, filled from the settings and shown.
    static PreferencesWindow *instance();

    // Controls, in the order the window creates them.
    platform::TabPanel *TabPanel1 = nullptr; // page 0 "Cluster", page 1 "Misc"
    QGroupBox *GroupBox1 = nullptr;
    platform::TextField *Address = nullptr;
    platform::TextField *Port = nullptr;
    platform::StaticText *StaticText4 = nullptr;
    platform::StaticText *StaticText5 = nullptr;
    platform::RadioButton *ARBtn = nullptr;
    platform::RadioButton *DXbtn = nullptr;
    platform::BevelButton *AddButton = nullptr;
    platform::TextField *info = nullptr;
    platform::StaticText *StaticText8 = nullptr;
    platform::PopupMenu *ClusterPopup = nullptr;
    platform::TextField *Callsign = nullptr;
    platform::TextField *Locator = nullptr;
    platform::StaticText *StaticText2 = nullptr;
    platform::StaticText *StaticText3 = nullptr;
    platform::CheckBox *warncheckbox = nullptr;
    platform::CheckBox *SoundEffectsCheckbox = nullptr;
    platform::TextField *timeoutfield = nullptr;
    platform::StaticText *StaticText1 = nullptr;
    platform::StaticText *StaticText6 = nullptr;
    platform::StaticText *StaticText7 = nullptr;
    platform::PopupMenu *SerialPopupMenu = nullptr;
    platform::StaticText *StaticText15 = nullptr;
    QFrame *Separator2 = nullptr;
    platform::CheckBox *SerialCheckbox = nullptr;
    platform::StaticText *StaticText16 = nullptr;
    platform::CheckBox *AutoUpdateCheckBox = nullptr;
    platform::PushButton *SavePushButton = nullptr;
    platform::PushButton *PushButton2 = nullptr;

    // Control handlers.
    void ARBtn_Action();
    void DXbtn_Action();
    void AddButton_Action();
    void ClusterPopup_Change();
    void SavePushButton_Action();
    void PushButton2_Action();

protected:
    void layoutWindow() override;
    void createControls() override;
    void eventOpen() override;

private:
    void _CreateControls0();
    template <class Control>
    Control *design(Control *control, const char *name, const QRect &frame, int textSize, int tabIndex);

    PreferencesForm form() const;
    void addClusterRows();

    // Stored again unchanged while the serial pop-up has no row chosen.
    QString m_storedSerialName;
};
