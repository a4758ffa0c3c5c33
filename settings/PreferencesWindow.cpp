/*
 * Builds the preferences dialog's controls at fixed frames, fills them from the stored settings
 * when it opens, and reads them back into a PreferencesForm that Save checks, corrects and stores.
 * createControls runs _CreateControls0, which places every control through design and connects its
 * handler; eventOpen then fills the fields and both pop-ups. The node-type radio buttons set
 * gARtype as soon as they change, and the Add button appends the typed node to clusters.txt and
 * rebuilds the cluster pop-up. m_storedSerialName carries the stored port name from eventOpen to
 * form(), and Save closes the dialog only when the console reports its serial port found.
 */
#include "settings/PreferencesWindow.h"

#include "console/ConnectCaptions.h"
#include "console/Talvorek.h"
#include "core/AppClass.h"
#include "core/Globals.h"
#include "core/Menu.h"
#include "platform/BevelButton.h"
#include "platform/ButtonRoles.h"
#include "platform/CheckBox.h"
#include "platform/ControlDesign.h"
#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "platform/HelpTag.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/SerialPorts.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"
#include "platform/TextField.h"
#include "platform/WindowGeometry.h"
#include "settings/ClusterListEdit.h"
#include "settings/PreferencesForm.h"

#include <QFrame>
#include <QGroupBox>

namespace {

// The window size that layoutWindow sets, in the same coordinates as the control frames below: the
// Save button at {302, 332, 69, 20} ends at x 371 and y 352, inside 418 by 372.
constexpr QSize kDesignSize(418, 372);
const QString kCR = QStringLiteral("\r");

// Makes a text field with its help tag, entry mask and length limit; the free-text fields here
// pass an empty mask and a limit of 0, while Callsign passes 12, Locator 6 and the time-out 2.
platform::TextField *textField(QWidget *parent, const QString &helpTag, const char *mask, int lengthLimit)
{
    auto *field = new platform::TextField(parent);
    platform::setHelpTag(field, helpTag);
    field->setEntryMask(QString::fromLatin1(mask));
    field->setLengthLimit(lengthLimit);
    return field;
}

// Returns the control it was given, so that tagging can sit inside a design(...) call.
template <class Control>
Control *withHelpTag(Control *control, const char *helpTag)
{
    platform::setHelpTag(control, QString::fromUtf8(helpTag));
    return control;
}

}

PreferencesWindow::PreferencesWindow() = default;

PreferencesWindow *PreferencesWindow::instance()
{
    PreferencesWindow *window = platform::singleInstance<PreferencesWindow>();
    // Visible from its creation: callers that only turn its page find it on screen.
    if (window && window->isHidden())
        window->show();
    return window;
}

// The content limits of 64 to 32000 pixels leave the window resizable; the width and height are
// then set to the design size.
void PreferencesWindow::layoutWindow()
{
    Menu::instance().populate(menuBar());
    setWindowTitle(QStringLiteral("Brevorn Preferences"));
    setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    content()->setMinimumSize(64, 64);
    content()->setMaximumSize(32000, 32000);
    platform::setWindowWidth(*this, kDesignSize.width());
    platform::setWindowHeight(*this, kDesignSize.height());
}

// Runs after _CreateControls0, so that the tab order and the accessible names see controls that
// already exist.
void PreferencesWindow::createControls()
{
    _CreateControls0();
    platform::applyTabOrder(content());
    // The name a screen reader says for each field: its label's.
    platform::nameAfter(Address, StaticText5);
    platform::nameAfter(Port, StaticText4);
    platform::nameAfter(info, StaticText8);
    platform::nameAfter(Callsign, StaticText2);
    platform::nameAfter(Locator, StaticText3);
    platform::nameAfter(timeoutfield, StaticText1);
}

// Places the control under its name at its frame and tab index, and gives it the system font at
// textSize. It returns the control as its own type, so each member keeps its concrete class. Tab
// indexes restart for each parent here: TabPanel1, GroupBox1 and Address all use 0.
template <class Control>
Control *PreferencesWindow::design(Control *control, const char *name, const QRect &frame, int textSize,
                                   int tabIndex)
{
    platform::place(control, QString::fromLatin1(name), frame, tabIndex);
    control->setFont(platform::systemFont(textSize));
    return control;
}

void PreferencesWindow::_CreateControls0()
{
    TabPanel1 = design(new platform::TabPanel({QStringLiteral("Cluster"), QStringLiteral("Misc")}, content()),
                       "TabPanel1", {16, 10, 375, 310}, 11, 0);
    // Page 0 is "Cluster" and page 1 is "Misc", in the order of the labels given to the panel.
    QWidget *clusterPage = TabPanel1->page(0);
    QWidget *miscPage = TabPanel1->page(1);

    GroupBox1 = design(new QGroupBox(QStringLiteral("DX-Cluster"), clusterPage), "GroupBox1", {27, 105, 351, 207},
                       12, 0);
    Address = design(textField(GroupBox1, QStringLiteral("The cluster name or IP address.") + kCR, "", 0),
                     "Address", {125, 161, 173, 18}, 11, 0);
    // A placeholder until eventOpen sets the field from the settings. The same holds for Port,
    // info, Callsign, Locator, the check boxes and the time-out below.
    Address->setText(QStringLiteral("dxc.example.net"));
    Port = design(textField(GroupBox1,
                            QStringLiteral("Port 23 is the AR-Cluster default, however DX-Spider clusters use "
                                           "other ports like 8000"),
                            "9999", 0),
                  "Port", {125, 203, 55, 18}, 11, 1);
    Port->setText(QStringLiteral("23"));
    StaticText4 = design(platform::label(GroupBox1, "Port Number *", Qt::AlignRight), "StaticText4", {34, 204, 87, 20}, 11, 2);
    StaticText5 = design(platform::label(GroupBox1, "Address *", Qt::AlignRight), "StaticText5", {56, 162, 65, 20}, 11, 3);
    ARBtn = design(withHelpTag(new platform::RadioButton(QStringLiteral("AR-Cluster"), GroupBox1),
                               "Select if cluster is running AR-Cluster"),
                   "ARBtn", {205, 192, 98, 20}, 11, 4);
    // Set before its action is connected on the next line, so building the dialog does not change
    // gARtype.
    ARBtn->setValue(true);
    connect(ARBtn, &platform::RadioButton::action, this, &PreferencesWindow::ARBtn_Action);
    DXbtn = design(withHelpTag(new platform::RadioButton(QStringLiteral("DX-Spider"), GroupBox1),
                               "Select if cluster is running DX-Spider"),
                   "DXbtn", {205, 214, 98, 20}, 11, 5);
    connect(DXbtn, &platform::RadioButton::action, this, &PreferencesWindow::DXbtn_Action);
    AddButton = design(new platform::BevelButton(GroupBox1), "AddButton", {149, 279, 121, 20}, 11, 6);
    AddButton->setCaption(QStringLiteral("Add to Cluster List"));
    AddButton->setHelpTag(QStringLiteral("Add these settings to Cluster List"));
    connect(AddButton, &QToolButton::clicked, this, &PreferencesWindow::AddButton_Action);
    info = design(textField(GroupBox1, QStringLiteral("Optional Cluster location and callsign information"), "", 0),
                  "info", {82, 249, 288, 18}, 11, 7);
    info->setText(QStringLiteral("Example node"));
    StaticText8 = design(platform::label(GroupBox1, "Info", Qt::AlignRight), "StaticText8", {36, 250, 34, 20}, 11, 8);
    ClusterPopup = design(withHelpTag(new platform::PopupMenu(GroupBox1), "Choose favourite Cluster from this list"),
                          "ClusterPopup", {42, 129, 328, 20}, 11, 9);
    // Row 0 is the title row and is chosen first; eventOpen adds the node rows after it through
    // addClusterRows.
    ClusterPopup->addRow(ClusterListEdit::titleRow);
    ClusterPopup->chooseRow(0);
    connect(ClusterPopup, &platform::PopupMenu::change, this, &PreferencesWindow::ClusterPopup_Change);

    Callsign = design(textField(clusterPage,
                                QStringLiteral("Your Callsign - important this is the callsign that is used to log "
                                               "into the cluster.")
                                    + kCR,
                                "", 12),
                      "Callsign", {156, 50, 113, 18}, 11, 1);
    Locator = design(textField(clusterPage, QStringLiteral("Your Grid Locator eg FN31pr - optional"), ">??##<??", 6),
                     "Locator", {156, 79, 80, 18}, 11, 2);
    StaticText2 = design(platform::label(clusterPage, "Your Callsign *", Qt::AlignRight), "StaticText2", {41, 51, 110, 20}, 11,
                         3);
    StaticText3 = design(platform::label(clusterPage, "Your Grid Locator", Qt::AlignRight), "StaticText3", {27, 79, 117, 22},
                         11, 4);

    warncheckbox = design(new platform::CheckBox(QStringLiteral("Show warning when Quitting Brevorn"), miscPage),
                          "warncheckbox", {35, 46, 280, 25}, 11, 5);
    warncheckbox->setChecked(true);
    SoundEffectsCheckbox = design(withHelpTag(new platform::CheckBox(QStringLiteral("Sound effects"), miscPage),
                                              "Play sound effects when connecting"),
                                  "SoundEffectsCheckbox", {35, 73, 147, 23}, 11, 6);
    SoundEffectsCheckbox->setChecked(true);
    // Two characters at most. Save replaces a time-out outside 5 to 60 seconds with "5", so "90"
    // is saved and shown as "5".
    timeoutfield = design(textField(miscPage, QStringLiteral("Attempt to connect for: 5 to 60 seconds"), "99", 2),
                          "timeoutfield", {204, 123, 28, 18}, 11, 7);
    timeoutfield->setText(QStringLiteral("10"));
    StaticText1 = design(platform::label(miscPage, "Cluster Connect Timeout", Qt::AlignRight), "StaticText1",
                         {44, 124, 155, 20}, 11, 8);
    StaticText6 = design(platform::label(miscPage, "Seconds", Qt::AlignLeft), "StaticText6", {239, 124, 100, 20}, 11, 9);
    StaticText7 = design(platform::label(clusterPage, "* Required", Qt::AlignLeft), "StaticText7", {277, 80, 86, 20}, 11, 10);
    // The pop-up starts empty; eventOpen adds one row for each serial port the platform lists.
    SerialPopupMenu = design(withHelpTag(new platform::PopupMenu(miscPage),
                                         "Selects the serial port for connection with other Logging programs like "
                                         "TRLog."),
                             "SerialPopupMenu", {68, 213, 152, 20}, 12, 26);
    StaticText15 = design(platform::label(miscPage, "Serial Port", Qt::AlignLeft), "StaticText15", {68, 188, 157, 20}, 11, 27);
    // The separator is placed directly, without design, because it shows no text and needs no
    // font; it still takes tab index 28.
    Separator2 = new QFrame(miscPage);
    Separator2->setFrameShape(QFrame::HLine);
    Separator2->setFrameShadow(QFrame::Sunken);
    platform::place(Separator2, QStringLiteral("Separator2"), {26, 160, 345, 4}, 28);
    SerialCheckbox = design(withHelpTag(new platform::CheckBox(QStringLiteral("Forward to Serial Enable"), miscPage),
                                        "Forwards DX Spots received to a serial port for use with other Logging "
                                        "programs like TRLog."),
                            "SerialCheckbox", {68, 245, 157, 20}, 11, 29);
    StaticText16 = design(platform::label(miscPage, "4800 Baud : 7 Data Bits : Even Parity : 1 Stop Bit : Xon/off flow",
                                Qt::AlignHCenter),
                          "StaticText16", {35, 277, 312, 30}, 10, 30);
    // Two lines high: with this platform's fonts the fixed settings take two.
    StaticText16->setWordWrap(true);
    AutoUpdateCheckBox = design(new platform::CheckBox(QStringLiteral("Auto check for Updates"), miscPage),
                                "AutoUpdateCheckBox", {35, 101, 235, 20}, 11, 31);

    SavePushButton = design(new platform::PushButton(QStringLiteral("Save"), content()), "SavePushButton",
                            {302, 332, 69, 20}, 12, 1);
    platform::setDefaultRole(SavePushButton, true);
    connect(SavePushButton, &QPushButton::clicked, this, &PreferencesWindow::SavePushButton_Action);
    PushButton2 = design(new platform::PushButton(QStringLiteral("Cancel"), content()), "PushButton2",
                         {208, 332, 69, 20}, 12, 2);
    platform::setCancelRole(PushButton2, true);
    connect(PushButton2, &QPushButton::clicked, this, &PreferencesWindow::PushButton2_Action);
}

// The radio buttons are set in pairs, so that exactly one ends up true whichever node type is
// stored.
void PreferencesWindow::eventOpen()
{
    const PreferencesForm settings = PreferencesForm::fromSettings();
    Callsign->setText(settings.callsign);
    AutoUpdateCheckBox->setValue(settings.autoUpdate);
    Locator->setText(settings.locator);
    Address->setText(settings.address);
    Port->setText(settings.port);
    info->setText(settings.info);
    // The button set to true runs its action, which keeps gARtype as it is.
    ARBtn->setValue(settings.arCluster);
    DXbtn->setValue(!settings.arCluster);
    warncheckbox->setValue(settings.warn);
    SoundEffectsCheckbox->setValue(settings.soundEffects);
    timeoutfield->setText(settings.timeout);
    // The node rows go after the title row that _CreateControls0 added.
    addClusterRows();
    SerialCheckbox->setValue(settings.serial);
    const QStringList ports = platform::serialPorts().names();
    for (const QString &port : ports)
        SerialPopupMenu->addRow(port);
    // Kept for form(). For example, with ports "ttyS0" and "ttyUSB0", a stored "ttyUSB0" chooses
    // row 1. A stored "COM3" gives -1, so no row is chosen and Save stores "COM3" again. An empty
    // stored name chooses row 0.
    m_storedSerialName = settings.serialName;
    SerialPopupMenu->chooseRow(serialPortRow(ports, settings.serialName));
    // Not on the tab bar, first in the focus order: a newcomer's first keys
    // type the callsign.
    Callsign->setFocus();
}

void PreferencesWindow::addClusterRows()
{
    const QStringList rows = ClusterListEdit::nodeRows();
    for (const QString &row : rows)
        ClusterPopup->addRow(row);
}

// Copies each control's value as it stands, with no trimming or checking; saveRefusal and
// correctedForSave do that work on the result.
PreferencesForm PreferencesWindow::form() const
{
    PreferencesForm entered;
    entered.callsign = Callsign->text();
    entered.locator = Locator->text();
    entered.address = Address->text();
    entered.port = Port->text();
    entered.info = info->text();
    entered.timeout = timeoutfield->text();
    entered.serialName = SerialPopupMenu->chosenRow() < 0 ? m_storedSerialName : SerialPopupMenu->chosenText();
    entered.arCluster = ARBtn->value();
    entered.warn = warncheckbox->value();
    entered.soundEffects = SoundEffectsCheckbox->value();
    entered.serial = SerialCheckbox->value();
    entered.autoUpdate = AutoUpdateCheckBox->value();
    return entered;
}

// gARtype changes at once rather than on Save, so Cancel leaves it as the last button chosen.
void PreferencesWindow::ARBtn_Action()
{
    gARtype = true;
}

void PreferencesWindow::DXbtn_Action()
{
    gARtype = false;
}

// The address and port are trimmed before any check, while info is checked as typed. The fields
// are rewritten only once every check has passed, so a refused node leaves them untouched.
void PreferencesWindow::AddButton_Action()
{
    const QString address = Address->text().trimmed();
    const QString port = Port->text().trimmed();
    // A field that would split its line is refused before anything changes.
    for (const QString &field : {address, port, info->text()}) {
        if (!ClusterListEdit::fitsOneField(field)) {
            platform::desktop().showMessage(ClusterListEdit::fieldBreakMessage);
            return;
        }
    }
    // A node that Save could not store is not offered in the list either.
    const QString portRefusal = PreferencesForm::portRefusal(port);
    if (!portRefusal.isEmpty()) {
        platform::desktop().showMessage(portRefusal);
        return;
    }
    Address->setText(address);
    Port->setText(port);

    // The node is appended to clusters.txt in the application folder. A failure shows the message
    // for its kind, either text that is not Latin-1 or a file that cannot be altered, and leaves
    // the pop-up unchanged.
    const QString path = platform::Folders::application().filePath(QStringLiteral("clusters.txt"));
    const QString line = ClusterListEdit::line(address, port, ARBtn->value(), info->text());
    const ClusterListEdit::Append appended = ClusterListEdit::appendLine(path, line);
    if (appended != ClusterListEdit::Append::Done) {
        platform::desktop().showMessage(appended == ClusterListEdit::Append::NotLatin1
                                            ? ClusterListEdit::notLatin1Message
                                            : ClusterListEdit::cannotAlterMessage);
        return;
    }
    // Any running application re-reads the list so that it sees the new node; the pop-up is then
    // rebuilt from the title row and chosen at row 0, as when the dialog opened.
    if (AppClass *app = App())
        app->ReadClusterList();

    ClusterPopup->removeAllRows();
    ClusterPopup->addRow(ClusterListEdit::titleRow);
    addClusterRows();
    ClusterPopup->chooseRow(0);
}

// When the chosen row gives no node, such as the title row, the fields keep what they hold.
void PreferencesWindow::ClusterPopup_Change()
{
    const auto chosen = ClusterListEdit::choice(ClusterPopup->chosenRow(), ClusterPopup->chosenText());
    if (!chosen)
        return;
    Address->setText(chosen->address);
    info->setText(chosen->info);
    Port->setText(chosen->port);
    // A row that names no node type leaves the radio buttons, and so gARtype, as they are.
    // Otherwise the matching button is set to true, and its action updates gARtype.
    if (chosen->arCluster)
        (*chosen->arCluster ? ARBtn : DXbtn)->setValue(true);
}

// A refused form beeps, shows why, and stores nothing; the dialog stays open with the user's text.
void PreferencesWindow::SavePushButton_Action()
{
    const PreferencesForm entered = form();
    const QString refusal = entered.saveRefusal();
    if (!refusal.isEmpty()) {
        platform::desktop().beep();
        platform::desktop().showMessage(refusal);
        return;
    }
    // The corrected values are written back into the fields before storing, so that the dialog
    // shows what was saved, for example a trimmed callsign or a time-out of "5".
    const PreferencesForm saved = entered.correctedForSave();
    timeoutfield->setText(saved.timeout);
    Callsign->setText(saved.callsign);
    Address->setText(saved.address);
    saved.save();

    // Stays true when no console exists, so in that case the dialog closes after storing.
    bool serialPortFound = true;
    if (Talvorek *console = Talvorek::instance()) {
        serialPortFound = console->Initialise();
        // A connection open or being opened logs off; the next one uses the new settings.
        if (console->ConnectBtn->text() == ConnectCaptions::disconnect)
            console->ConnectBtn->click();
    }
    // The console has turned the dialog to its "Misc" page, where the user
    // can choose another port.
    if (serialPortFound)
        close();
}

// Closes without storing; the node type and any node already added stay in effect.
void PreferencesWindow::PushButton2_Action()
{
    close();
}
