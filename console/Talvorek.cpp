/*
 * Builds and runs the console window and its settings. layoutWindow must run before
 * createControls, because design anchors through m_anchors and the first half adds toolbar items
 * to m_toolbar. eventOpen then restores the saved window place and check boxes, loads the settings
 * and the hot-button table, and calls Initialise to set up the serial bridge. The controls mostly
 * pass state through shared globals such as gBell, gSpeech, gPhonetic, gInBackground and gWarn,
 * and eventClose writes the same preferences back before quitting. The window owns the bridge in
 * TNC: replaceBridge closes and deletes the old one and wires the new one's signals.
 */
#include "console/Talvorek.h"

#include "console/ConnectCaptions.h"
#include "console/ConsoleSettings.h"
#include "console/HotButtonTable.h"
#include "console/StatusLine.h"
#include "console/TNCEmulator.h"
#include "core/Globals.h"
#include "core/Menu.h"
#include "core/PrefKeys.h"
#include "core/Prefs.h"
#include "core/Resources.h"
#include "platform/Application.h"
#include "platform/BevelButton.h"
#include "platform/BusyWheel.h"
#include "platform/ButtonRoles.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/ControlDesign.h"
#include "platform/Desktop.h"
#include "platform/HelpTag.h"
#include "platform/PushButton.h"
#include "platform/SerialPorts.h"
#include "platform/Speaker.h"
#include "platform/StaticText.h"
#include "platform/SystemIcons.h"
#include "platform/TabPanel.h"
#include "platform/TcpSocket.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Timer.h"
#include "platform/Toolbar.h"
#include "platform/WindowGeometry.h"
#include "settings/EditWindow.h"
#include "settings/PreferencesWindow.h"
#include "settings/SureWin.h"

#include <QAction>
#include <QGroupBox>

using platform::LockBottom;
using platform::LockLeft;
using platform::LockRight;
using platform::LockTop;

namespace {

// The AnchorLayout is given this size in layoutWindow, so every frame below is in a content area
// of 734 by 563.
constexpr QSize kDesignSize(734, 563);
constexpr int kTextSize = 12;
// Nearly every control under the pane uses this; only the pane is locked on all four sides.
const platform::Anchors kLeftBottom = LockLeft | LockBottom;
// Controls in a group box move with it and need no anchors of their own.
const platform::Anchors kInGroup = {};

// One hot button's look before the table is loaded: its x position in the design frame, its
// caption, its help text and its tab position.
struct HotButtonDesign
{
    int left;
    const char *caption;
    const char *helpTag;
    int tabIndex;
};

// Shown until the opening puts the hot-button table on the buttons.
const HotButtonDesign kHotButtonDesigns[kHotButtonCount] = {
    {10, "ALL", "Get last 10 DX spots", 25},     {62, "HF", "Get last 10 HF Spots", 21},
    {115, "6m", "Get last 10 6m Spots", 19},     {168, "2m", "Get last 10 2m Spots", 8},
    {220, "70cm", "Get last 10 70cm Spots", 9},  {273, "VHF", "Get last 10 VHF Spots", 23},
    {326, "UHF", "Get last 10 UHF Spots", 24},   {378, "SHF", "Get last 10 SHF Spots", 22},
    {431, "WCY", "Get last 10 WCY records", 31}, {484, "WWV", "Get last 5 WWV records", 20},
};

// Shared by the five entry fields, so each gets its length limit and help text in one call.
platform::TextField *textField(QWidget *parent, int lengthLimit, const char *helpTag)
{
    auto *field = new platform::TextField(parent);
    field->setLengthLimit(lengthLimit);
    platform::setHelpTag(field, QString::fromUtf8(helpTag));
    return field;
}

platform::PushButton *pushButton(QWidget *parent, const char *caption, const char *helpTag)
{
    auto *button = new platform::PushButton(QString::fromUtf8(caption), parent);
    platform::setHelpTag(button, QString::fromUtf8(helpTag));
    return button;
}

platform::CheckBox *checkBox(QWidget *parent, const char *caption, const char *helpTag)
{
    auto *box = new platform::CheckBox(QString::fromUtf8(caption), parent);
    platform::setHelpTag(box, QString::fromUtf8(helpTag));
    return box;
}

// Frames the controls that lie over it, so it sits below them.
QGroupBox *groupBox(QWidget *parent, const char *title)
{
    auto *group = new QGroupBox(QString::fromUtf8(title), parent);
    group->lower();
    return group;
}

void showPreferences()
{
    // instance() may give null, and then nothing is shown.
    if (PreferencesWindow *preferences = PreferencesWindow::instance())
        preferences->showInFront();
}

// The page where the serial port is chosen.
void showPreferencesOnMiscTab()
{
    if (PreferencesWindow *preferences = PreferencesWindow::instance())
        preferences->TabPanel1->setValue(1);
}

void showHotButtonEditor()
{
    if (EditWindow *editor = EditWindow::instance())
        editor->showInFront();
}

void showSpeaker(QAction *item, bool on)
{
    // Used for both speaker items, so each icon follows its own on/off value.
    item->setIcon(QIcon(on ? SpeakerON() : SpeakerOFF()));
}

}

Talvorek::Talvorek() = default;

Talvorek *Talvorek::instance()
{
    return platform::singleInstance<Talvorek>();
}

void Talvorek::layoutWindow()
{
    setWindowTitle(QStringLiteral("Brevorn"));
    // The menu bar is filled here, so the items exist by the time AddMenuHandlers binds them by
    // name.
    Menu::instance().populate(menuBar());
    m_toolbar = new platform::Toolbar(this);
    addToolBar(m_toolbar);
    content()->setMinimumSize(64, 64);
    content()->setMaximumSize(32000, 32000);
    platform::setWindowWidth(*this, kDesignSize.width());
    platform::setWindowHeight(*this, kDesignSize.height());
    // Must exist before createControls, since design anchors each control placed directly on the
    // content area through it.
    m_anchors = new platform::AnchorLayout(content(), kDesignSize);
    AddMenuHandlers();
}

void Talvorek::createControls()
{
    // The first half creates the fields and labels that nameForScreenReaders pairs. applyTabOrder
    // runs only after both halves have given every control its tab index.
    _CreateControls0();
    _CreateControls1();
    platform::applyTabOrder(content());
    nameForScreenReaders();
}

// The names a screen reader says for the controls that show none of their
// own: each field its label's, the pane and the globe their own.
void Talvorek::nameForScreenReaders()
{
    platform::nameAfter(DXCallsign, StaticText1);
    platform::nameAfter(Frequency, StaticText2);
    platform::nameAfter(DXLocator, StaticText3);
    platform::nameAfter(Comment, StaticText4);
    platform::nameAfter(InputField, StaticText5);
    EditField1->setAccessibleName(QStringLiteral("Console"));
    // Else Qt lends it the title of its group box, "Send Spot", easy to take
    // for the "Spot" button.
    BevelButton1->setAccessibleName(BevelButton1->helpTag());
}

template <class Control>
Control *Talvorek::design(Control *control, const char *name, const QRect &frame, platform::Anchors anchors,
                          int tabIndex)
{
    platform::place(control, QString::fromLatin1(name), frame, tabIndex);
    control->setFont(platform::systemFont(kTextSize));
    // Controls parented to a group box skip anchoring, so the anchors passed for them (kInGroup)
    // are never used.
    if (control->parentWidget() == content())
        m_anchors->anchor(control, anchors);
    return control;
}

void Talvorek::_CreateControls0()
{
    QWidget *area = content();

    // Locked on all four sides, the pane takes up any change in the window's size while the entry
    // controls stay at the bottom.
    EditField1 = design(new platform::TextArea(area), "EditField1", {5, 0, 725, 351},
                        LockLeft | LockTop | LockRight | LockBottom, 0);
    EditField1->setFont(platform::fixedPitchFont(kTextSize));
    EditField1->setReadOnly(true);
    EditField1->hideSelectionWithoutFocus();
    EditField1->setUndoRedoEnabled(false);
    // The pane keeps the last lines of a long session; older ones give way.
    EditField1->setMaximumBlockCount(20000);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    platform::setHelpTag(EditField1, QStringLiteral("Move mouse out of this pane to Unlock"));
    // Entering the pane ticks the hidden Frozen box (CheckBox3), and leaving it clears the box;
    // see EditField1_MouseEnter and EditField1_MouseExit.
    connect(EditField1, &platform::TextArea::mouseExit, this, &Talvorek::EditField1_MouseExit);
    connect(EditField1, &platform::TextArea::mouseEnter, this, &Talvorek::EditField1_MouseEnter);

    // The caption comes from ConnectCaptions, the same text that ConnectToolBarItem_Action and
    // eventEnableMenuItems compare against to tell which state the connection is in.
    ConnectToolBarItem = m_toolbar->addItem(QStringLiteral("ConnectToolBarItem"), ConnectCaptions::connect,
                                            ConnectCaptions::connectHelp);
    connect(ConnectToolBarItem, &QAction::triggered, this, &Talvorek::ConnectToolBarItem_Action);
    // Each _Open handler here only sets its item's system icon.
    ConnectToolBarItem_Open();
    m_toolbar->addStandardItem(platform::Toolbar::Separator);
    SettingsToolbarItem = m_toolbar->addItem(QStringLiteral("SettingsToolbarItem"), QStringLiteral("Settings"),
                                             QStringLiteral("Ostrabel Preferences"));
    connect(SettingsToolbarItem, &QAction::triggered, this, &Talvorek::SettingsToolbarItem_Action);
    SettingsToolbarItem_Open();
    ToolbarItem1 = m_toolbar->addItem(QStringLiteral("ToolbarItem1"), QStringLiteral("Buttons"),
                                      QStringLiteral("Edit button commands"));
    connect(ToolbarItem1, &QAction::triggered, this, &Talvorek::ToolbarItem1_Action);
    ToolbarItem1_Open();
    m_toolbar->addStandardItem(platform::Toolbar::Separator);
    m_toolbar->addStandardItem(platform::Toolbar::FlexibleSpace);

    // Tab indexes 1 to 5 put the spot fields and the command field straight after the pane.
    DXCallsign = design(textField(area, 12, "Enter Callsign of DX"), "DXCallsign", {100, 383, 101, 22},
                        kLeftBottom, 1);
    connect(DXCallsign, &platform::TextField::gotFocus, this, &Talvorek::DXCallsign_GotFocus);
    Frequency = design(textField(area, 12, "Enter Frequency of DX"), "Frequency", {294, 383, 108, 22},
                       kLeftBottom, 2);
    connect(Frequency, &QLineEdit::textChanged, this, &Talvorek::Frequency_TextChange);
    connect(Frequency, &platform::TextField::gotFocus, this, &Talvorek::Frequency_GotFocus);
    // Limited to 6 characters, and the entry mask further restricts what may be typed.
    DXLocator = design(textField(area, 6, "Enter Grid Locator of DX (optional)"), "DXLocator",
                       {100, 415, 67, 22}, kLeftBottom, 3);
    DXLocator->setEntryMask(QStringLiteral(">??##<??"));
    // 28 equals SpotEntry::kCommentRoom, the room the comment has when no locator suffix is sent.
    Comment = design(textField(area, 28, "Enter other comments"), "Comment", {294, 415, 224, 22}, kLeftBottom, 4);
    connect(Comment, &platform::TextField::gotFocus, this, &Talvorek::Comment_GotFocus);
    InputField = design(textField(area, 0, "Enter cluster command"), "InputField", {116, 482, 300, 22},
                        kLeftBottom, 5);
    connect(InputField, &platform::TextField::lostFocus, this, &Talvorek::InputField_LostFocus);
    connect(InputField, &platform::TextField::gotFocus, this, &Talvorek::InputField_GotFocus);

    ConnectBtn = design(pushButton(area, "Connect", "Connect to chosen Cluster"), "ConnectBtn",
                        {553, 385, 91, 20}, kLeftBottom, 6);
    // Connect is the default button until a spot field or the command field takes the role.
    platform::setDefaultRole(ConnectBtn, true);
    connect(ConnectBtn, &QPushButton::clicked, this, &Talvorek::ConnectBtn_Action);
    SendBtn = design(pushButton(area, "Send", "Send cluster command"), "SendBtn", {439, 483, 49, 20},
                     kLeftBottom, 7);
    // Starts disabled and is enabled only while the command field has focus (InputField_GotFocus
    // and InputField_LostFocus).
    SendBtn->setEnabled(false);
    connect(SendBtn, &QPushButton::clicked, this, &Talvorek::SendBtn_Action);

    // Hot buttons are created by index in a scattered order across both halves. Each takes its tab
    // index from kHotButtonDesigns, not from the order of creation.
    createHotButton(3);
    createHotButton(4);

    BellBtn = design(checkBox(area, "Beep", "Beep when spot arrives on/off"), "BellBtn", {560, 523, 59, 20},
                     kLeftBottom, 10);
    connect(BellBtn, &platform::CheckBox::action, this, &Talvorek::BellBtn_Action);
    VoiceBtn = design(checkBox(area, "Voice", "Voice announce Spots "), "VoiceBtn", {560, 470, 54, 20},
                      kLeftBottom, 11);
    connect(VoiceBtn, &platform::CheckBox::action, this, &Talvorek::VoiceBtn_Action);
    // Never shown or enabled. It only holds the pane's mouse-over state, set by the pane's enter
    // and exit handlers and cleared when the window is activated or deactivated.
    CheckBox3 = design(checkBox(area, "Frozen", ""), "CheckBox3", {13, 464, 65, 20}, kLeftBottom, 12);
    CheckBox3->setEnabled(false);
    CheckBox3->hide();
    connect(CheckBox3, &platform::CheckBox::action, this, &Talvorek::CheckBox3_Action);

    StaticText1 = design(platform::label(area, "Callsign", Qt::AlignRight), "StaticText1", {25, 384, 63, 20}, kLeftBottom, 13);
    StaticText2 = design(platform::label(area, "Frequency", Qt::AlignRight), "StaticText2", {216, 384, 70, 20}, kLeftBottom,
                         14);
    StaticText3 = design(platform::label(area, "Locator", Qt::AlignRight), "StaticText3", {30, 416, 58, 20}, kLeftBottom, 15);

    // Starts disabled. The frequency field's text changes and the focus handlers switch it on and
    // off from then on.
    SpotBtn = design(pushButton(area, "Spot", "Send Spot"), "SpotBtn", {408, 384, 49, 20}, kLeftBottom, 16);
    SpotBtn->setEnabled(false);
    connect(SpotBtn, &QPushButton::clicked, this, &Talvorek::SpotBtn_Action);

    GroupBox1 = design(groupBox(area, "Send Spot"), "GroupBox1", {13, 363, 518, 100}, kLeftBottom, 17);
    // Parented to the group box, these use kInGroup and count their tab indexes from 0 within it.
    StaticText4 = design(platform::label(GroupBox1, "Comment", Qt::AlignRight), "StaticText4", {220, 418, 64, 19}, kInGroup, 0);
    StaticText4->setWordWrap(true);
    distancetext = design(platform::label(GroupBox1, "Distance", Qt::AlignLeft), "distancetext", {100, 440, 75, 20},
                          kInGroup, 1);
    BearingText = design(platform::label(GroupBox1, "Bearing", Qt::AlignLeft), "BearingText", {184, 440, 100, 20}, kInGroup,
                         2);
    Clearbtn = design(pushButton(GroupBox1, "Clear", "Clear all  Spot entry fields"), "Clearbtn",
                      {469, 385, 52, 20}, kInGroup, 3);
    platform::setCancelRole(Clearbtn, true);
    Clearbtn->setEnabled(false);
    connect(Clearbtn, &QPushButton::clicked, this, &Talvorek::Clearbtn_Action);
    BevelButton1 = new platform::BevelButton(GroupBox1);
    BevelButton1->setIcon(QIcon(smallgreyglobe()));
    BevelButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    design(BevelButton1, "BevelButton1", {176, 414, 25, 25}, kInGroup, 4);
    // Sized after design has given the button its 25 by 25 frame, leaving 2 pixels on each side
    // for a 21 by 21 icon.
    BevelButton1->setIconSize(BevelButton1->size() - QSize(4, 4));
    BevelButton1->setHelpTag(QStringLiteral("Show DX Location on MapQuest Map"));
    connect(BevelButton1, &QToolButton::clicked, this, &Talvorek::BevelButton1_Action);

    StaticText5 = design(platform::label(area, "Command", Qt::AlignRight), "StaticText5", {39, 483, 71, 20}, kLeftBottom, 18);
}

void Talvorek::_CreateControls1()
{
    QWidget *area = content();

    for (const int index : {2, 9, 1, 7, 5, 6, 0})
        createHotButton(index);

    ChasingArrows1 = design(new platform::BusyWheel(area), "ChasingArrows1", {502, 356, 16, 16}, kLeftBottom, 26);
    ChasingArrows1->hide();

    // Ticks every 1000 ms; Timer2 below ticks every 2500 ms and ConnectTimer every 10000 ms.
    Timer1 = new platform::Timer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setPeriod(1000);
    connect(Timer1, &platform::Timer::action, this, &Talvorek::Timer1_Action);

    LastSpot = design(platform::label(area, "LastSpot", Qt::AlignLeft), "LastSpot", {184, 351, 99, 20}, kLeftBottom, 28);
    QFont lastSpotFont = platform::fixedPitchFont(kTextSize);
    lastSpotFont.setBold(true);
    // A bold fixed-pitch font and dark blue text set the last-spot label apart from the field
    // labels.
    LastSpot->setFont(lastSpotFont);
    QPalette lastSpotColours = LastSpot->palette();
    lastSpotColours.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x7F));
    LastSpot->setPalette(lastSpotColours);

    // The node connection. Initialise hands this same socket to each TNCEmulator, so the bridge's
    // lines go out through it and the bridge clears its input when the socket connects.
    TelnetSocket1 = new platform::TcpSocket(this);
    TelnetSocket1->setObjectName(QStringLiteral("TelnetSocket1"));
    connect(TelnetSocket1, &platform::TcpSocket::sendComplete, this, &Talvorek::TelnetSocket1_SendComplete);
    connect(TelnetSocket1, &platform::TcpSocket::error, this, &Talvorek::TelnetSocket1_Error);
    connect(TelnetSocket1, &platform::TcpSocket::dataAvailable, this, &Talvorek::TelnetSocket1_DataAvailable);
    connect(TelnetSocket1, &platform::TcpSocket::connected, this, &Talvorek::TelnetSocket1_Connected);

    createHotButton(8);

    GroupBox2 = design(groupBox(area, "Cluster"), "GroupBox2", {544, 363, 110, 84}, kLeftBottom, 32);
    SetupBtn = new platform::BevelButton(GroupBox2);
    SetupBtn->setCaption(QStringLiteral("Settings"));
    design(SetupBtn, "SetupBtn", {560, 414, 80, 23}, kInGroup, 0);
    connect(SetupBtn, &QToolButton::clicked, this, &Talvorek::SetupBtn_Action);

    Locked = new platform::Canvas(area);
    Locked->setBackdrop(newpadlock());
    // Locked to the right and bottom, the padlock stays at the pane's lower-right corner as the
    // window grows.
    design(Locked, "Locked", {716, 356, 11, 15}, LockRight | LockBottom, 33);
    Locked->hide();

    VoiceToolbarItem = m_toolbar->addItem(QStringLiteral("VoiceToolbarItem"), QStringLiteral("Voice"),
                                          QStringLiteral("Voice announce Spots "));
    // Both speaker icons start as on. They change only when BellBtn_Action or VoiceBtn_Action
    // runs.
    showSpeaker(VoiceToolbarItem, true);
    connect(VoiceToolbarItem, &QAction::triggered, this, &Talvorek::VoiceToolbarItem_Action);
    BeepToolbarItem = m_toolbar->addItem(QStringLiteral("BeepToolbarItem"), QStringLiteral("Beep"),
                                         QStringLiteral("Beep when spot arrives"));
    showSpeaker(BeepToolbarItem, true);
    connect(BeepToolbarItem, &QAction::triggered, this, &Talvorek::BeepToolbarItem_Action);

    ConnectTimer = new platform::Timer(this);
    ConnectTimer->setObjectName(QStringLiteral("ConnectTimer"));
    ConnectTimer->setPeriod(10000);
    connect(ConnectTimer, &platform::Timer::action, this, &Talvorek::ConnectTimer_Action);
    Timer2 = new platform::Timer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setPeriod(2500);
    connect(Timer2, &platform::Timer::action, this, &Talvorek::Timer2_Action);

    PhoneticBtn = design(checkBox(area, "Phonetics", "Voice announces callsign phonetically - Alpha, Bravo etc"),
                         "PhoneticBtn", {560, 496, 80, 20}, kLeftBottom, 38);
    connect(PhoneticBtn, &platform::CheckBox::action, this, &Talvorek::PhoneticBtn_Action);

    GroupBox3 = design(groupBox(area, "Alert"), "GroupBox3", {544, 449, 110, 101}, kLeftBottom, 39);
}

void Talvorek::createHotButton(int index)
{
    // index must be below kHotButtonCount. It picks both the design entry and the button's slot in
    // the HotButton collection.
    const HotButtonDesign &look = kHotButtonDesigns[index];
    auto *button = new ::HotButton(index, content());
    // HotButton here is the member collection, while ::HotButton above names the button class.
    HotButton.add(button);
    design(button, "HotButton", {look.left, 515, 41, 35}, kLeftBottom, look.tabIndex);
    button->setCaption(QString::fromUtf8(look.caption));
    button->setHelpTag(QString::fromUtf8(look.helpTag));
    button->setEnabled(false);
    // route passes the pressed button's index to HotButton_Action, so one handler serves all ten
    // buttons.
    HotButton.route(button, &QToolButton::clicked, this, [this](int pressed) { HotButton_Action(pressed); });
}

void Talvorek::AddMenuHandlers()
{
    // Bound by the item names that Menu::populate gave the menu bar in layoutWindow.
    menuHandlers().bind(QStringLiteral("EditOstrabelPreferences"), [this] { return _EditOstrabelPreferences_Action(); });
    menuHandlers().bind(QStringLiteral("EditEditButtons"), [this] { return _EditEditButtons_Action(); });
}

void Talvorek::eventOpen()
{
    // The defaults 100, 10, 700 and 560 apply when nothing is stored.
    platform::setWindowTop(*this, Prefs::GetIntegerValue(PrefKeys::clusterTop, 100, false));
    platform::setWindowLeft(*this, Prefs::GetIntegerValue(PrefKeys::clusterLeft, 10, false));
    platform::setWindowWidth(*this, Prefs::GetIntegerValue(PrefKeys::clusterWidth, 700, false));
    platform::setWindowHeight(*this, Prefs::GetIntegerValue(PrefKeys::clusterHeight, 560, false));
    const platform::Desktop &desktop = platform::desktop();
    // keepOnSingleScreen first moves the stored position back when the screen count calls for it.
    // fitOnSingleScreen then fits the position and size, with the window's surround added, into
    // the first screen's available size.
    const ConsoleSettings::WindowPosition kept = ConsoleSettings::keepOnSingleScreen(
        {platform::windowTop(*this), platform::windowLeft(*this)}, desktop.screenCount(),
        desktop.firstScreenAvailableSize());
    const ConsoleSettings::WindowPlace fitted = ConsoleSettings::fitOnSingleScreen(
        {kept, {platform::windowWidth(*this), platform::windowHeight(*this)}}, platform::windowSurround(*this),
        desktop.screenCount(), desktop.firstScreenAvailableSize());
    platform::setWindowTop(*this, fitted.position.top);
    platform::setWindowLeft(*this, fitted.position.left);
    platform::setWindowWidth(*this, fitted.size.width());
    platform::setWindowHeight(*this, fitted.size.height());

    // Voice and Beep default to off and Phonetics to on.
    VoiceBtn->setValue(Prefs::GetBooleanValue(PrefKeys::voice, false, false));
    BellBtn->setValue(Prefs::GetBooleanValue(PrefKeys::bell, false, false));
    PhoneticBtn->setValue(Prefs::GetBooleanValue(PrefKeys::phonetic, true, false));

    ConsoleSettings::load();
    HotButtonTable::load();
    // Relies on HotButtonTable::load having filled gTitle and gHelptext with at least
    // kHotButtonCount entries each, since at() is used.
    for (int i = 0; i < kHotButtonCount; ++i) {
        HotButton[i]->setCaption(gTitle.at(i));
        HotButton[i]->setHelpTag(gHelptext.at(i));
    }

    // Clears the placeholder texts "Distance", "Bearing" and "LastSpot" that the labels were
    // created with.
    distancetext->clear();
    BearingText->clear();
    LastSpot->clear();

    // Runs last, after the settings it reads have been loaded; its result is not used here.
    Initialise();
}

// Asks first while the warning is on; only "Don't Close" keeps the console,
// and with it the application, open.
bool Talvorek::eventCancelClose()
{
    if (!gWarn)
        return false;
    SureWin *question = SureWin::instance();
    // With no SureWin to ask, the close goes ahead.
    return question && question->Init(this) == SureWin::DontClose;
}

void Talvorek::eventClose()
{
    // Saves under the same keys eventOpen reads, and gWarn too, then quits the whole application
    // along with the console.
    Prefs::SetIntegerValue(PrefKeys::clusterTop, platform::windowTop(*this), false);
    Prefs::SetIntegerValue(PrefKeys::clusterLeft, platform::windowLeft(*this), false);
    Prefs::SetIntegerValue(PrefKeys::clusterWidth, platform::windowWidth(*this), false);
    Prefs::SetIntegerValue(PrefKeys::clusterHeight, platform::windowHeight(*this), false);
    Prefs::SetBooleanValue(PrefKeys::voice, VoiceBtn->value(), false);
    Prefs::SetBooleanValue(PrefKeys::bell, BellBtn->value(), false);
    Prefs::SetBooleanValue(PrefKeys::phonetic, PhoneticBtn->value(), false);
    Prefs::SetBooleanValue(PrefKeys::warn, gWarn, false);
    platform::quitApplication();
}

void Talvorek::eventActivate()
{
    // While no callsign is set, the preferences open each time the console is activated.
    if (gCallsign.isEmpty())
        showPreferences();
    gInBackground = false;
    CheckBox3->setValue(false);
}

void Talvorek::eventDeactivate()
{
    CheckBox3->setValue(false);
    gInBackground = true;
}

void Talvorek::eventEnableMenuItems()
{
    // Enabled only while the button offers to connect; otherwise the item is left in whatever
    // state it has.
    if (ConnectBtn->text() == ConnectCaptions::connect)
        EditOstrabelPreferences()->enable();
}

bool Talvorek::_EditOstrabelPreferences_Action()
{
    // The same caption test as eventEnableMenuItems: while a connection is up, asking for
    // preferences only beeps.
    if (ConnectBtn->text() == ConnectCaptions::connect)
        showPreferences();
    else
        platform::desktop().beep();
    return false;
}

bool Talvorek::_EditEditButtons_Action()
{
    showHotButtonEditor();
    return false;
}

bool Talvorek::Initialise()
{
    // Listing the ports is slow, so a bridge switched off in the store goes
    // without the list.
    const bool storedOff = Prefs::HoldsBooleanValue(PrefKeys::serial)
        && !Prefs::GetBooleanValue(PrefKeys::serial, false, false);
    const QStringList ports = storedOff ? QStringList() : platform::serialPorts().names();
    // A machine without serial ports has no bridge, and "Serial" is not even read.
    if (ports.isEmpty() || !Prefs::GetBooleanValue(PrefKeys::serial, false, false)) {
        // Also removes any earlier bridge, so switching the bridge off takes effect at once.
        replaceBridge(nullptr);
        return true;
    }
    const QString name = Prefs::GetStringValue(PrefKeys::serialName, QString(), false);
    if (!ports.contains(name)) {
        // The bridge there was, if any, stays as it was.
        platform::desktop().showMessage(QStringLiteral("Your Previous Serial Port ") + name
                                        + QStringLiteral(" is no longer available"));
        showPreferencesOnMiscTab();
        return false;
    }
    // The old bridge is closed and deleted before this one opens, so the same port name can be
    // opened again.
    replaceBridge(new TNCEmulator(name, TelnetSocket1, this));
    if (!TNC->openLine()) {
        // The bridge stays, unopened, until the settings are saved again.
        platform::desktop().beep();
        platform::desktop().showMessage(
            QStringLiteral("Sorry this Serial Port may be in use by another application."));
        showPreferencesOnMiscTab();
        return false;
    }
    return true;
}

// Closes the bridge there was and puts this one (or none) in its place; the
// node's text that waited for the old line is read now.
void Talvorek::replaceBridge(TNCEmulator *bridge)
{
    // Closing before the delete releases the port before the object goes.
    if (TNC) {
        TNC->close();
        delete TNC;
    }
    TNC = bridge;
    if (TNC) {
        // Queued, so the backlogShrank emitted inside lineFailed reaches resumeReceiving only
        // after the bridge's own handler has returned.
        connect(TNC, &TNCEmulator::backlogShrank, this, &Talvorek::resumeReceiving, Qt::QueuedConnection);
        connect(TNC, &TNCEmulator::lineLost, this, &Talvorek::serialLineLost);
    }
    resumeReceiving();
}

// The logging program's lines go nowhere until a Connect opens the port
// again: said in the pane once when the line fails, and at each Connect that
// cannot open it.
void Talvorek::serialLineLost()
{
    // TNC is still the bridge that emitted lineLost, so its port name can be read even though the
    // port is closed.
    appendToPane(StatusLine::serialPortClosed(TNC->portName()));
}

void Talvorek::EditField1_MouseExit()
{
    // In the background, mouse movement over the pane leaves Frozen as eventDeactivate set it.
    if (!gInBackground)
        CheckBox3->setValue(false);
}

void Talvorek::EditField1_MouseEnter()
{
    if (!gInBackground)
        CheckBox3->setValue(true);
}

void Talvorek::ConnectToolBarItem_Open()
{
    platform::setSystemIcon(ConnectToolBarItem, QStringLiteral("macs"), QStringLiteral("cnct"));
}

void Talvorek::ConnectToolBarItem_Action()
{
    // Clicking the real button runs ConnectBtn_Action. The item then copies the new caption, and
    // any caption but the disconnect one puts the connect icon back.
    ConnectBtn->click();
    ConnectToolBarItem->setText(ConnectBtn->text());
    if (ConnectToolBarItem->text() != ConnectCaptions::disconnect)
        platform::setSystemIcon(ConnectToolBarItem, QStringLiteral("macs"), QStringLiteral("cnct"));
}

void Talvorek::SettingsToolbarItem_Open()
{
    platform::setSystemIcon(SettingsToolbarItem, QStringLiteral("macs"), QStringLiteral("tcus"));
}

void Talvorek::SettingsToolbarItem_Action()
{
    showPreferences();
}

void Talvorek::ToolbarItem1_Open()
{
    platform::setSystemIcon(ToolbarItem1, QStringLiteral("macs"), QStringLiteral("grid"));
}

void Talvorek::ToolbarItem1_Action()
{
    showHotButtonEditor();
}

void Talvorek::DXCallsign_GotFocus()
{
    // Focus on the callsign makes Spot the default button.
    platform::setDefaultRole(SpotBtn, true);
}

void Talvorek::InputField_LostFocus()
{
    // Leaving the command field drops Send's default role and disables it; Spot is not enabled
    // again here.
    platform::setDefaultRole(SendBtn, false);
    SendBtn->setEnabled(false);
}

void Talvorek::InputField_GotFocus()
{
    platform::setDefaultRole(SpotBtn, false);
    platform::setDefaultRole(SendBtn, true);
    // Spot is disabled while the command field has focus, so only Send acts as the default.
    SpotBtn->setEnabled(false);
    SendBtn->setEnabled(true);
}

void Talvorek::BellBtn_Action()
{
    // The global follows the check box, and the toolbar icon follows the global.
    gBell = BellBtn->value();
    showSpeaker(BeepToolbarItem, gBell);
}

void Talvorek::VoiceBtn_Action()
{
    gSpeech = VoiceBtn->value();
    showSpeaker(VoiceToolbarItem, gSpeech);
    // Phonetics matters only while voice is on, so it is enabled and disabled with voice.
    PhoneticBtn->setEnabled(gSpeech);
    // Finds the voices before the first spot, so that one voice says it all,
    // and a speech daemon started since.
    if (gSpeech)
        platform::speaker().lookForVoices();
}

void Talvorek::Clearbtn_Action()
{
    DXCallsign->clear();
    Frequency->clear();
    DXLocator->clear();
    Comment->clear();
    distancetext->clear();
    BearingText->clear();
    // Focus goes back to the callsign, ready for the next spot.
    DXCallsign->setFocus(Qt::OtherFocusReason);
}

void Talvorek::SetupBtn_Action()
{
    showPreferences();
}

void Talvorek::VoiceToolbarItem_Action()
{
    // The new value comes from gSpeech, the value VoiceBtn_Action last stored, not from the box
    // itself; BeepToolbarItem_Action does the same with gBell.
    VoiceBtn->setValue(!gSpeech);
}

void Talvorek::BeepToolbarItem_Action()
{
    BellBtn->setValue(!gBell);
}

void Talvorek::PhoneticBtn_Action()
{
    gPhonetic = PhoneticBtn->value();
}
