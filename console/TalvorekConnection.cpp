// The console's connection to the node: connecting, logging in, receiving,
// announcing spots, pausing, time-out and logging off.
#include "console/Talvorek.h"

#include "console/ConnectCaptions.h"
#include "console/PaneLineBreak.h"
#include "console/SpeechQueue.h"
#include "console/SpokenCallsign.h"
#include "console/SpotLine.h"
#include "console/StatusLine.h"
#include "console/TNCEmulator.h"
#include "core/Globals.h"
#include "core/Resources.h"
#include "platform/BevelButton.h"
#include "platform/BusyWheel.h"
#include "platform/ButtonRoles.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/Desktop.h"
#include "platform/HelpTag.h"
#include "platform/PushButton.h"
#include "platform/Speaker.h"
#include "platform/StaticText.h"
#include "platform/SystemIcons.h"
#include "platform/TcpSocket.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Timer.h"

#include <QAction>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>

namespace {

// The socket holds no more than this of the node's text; the rest waits with
// the node through TCP flow control. That bounds our memory and each read's
// work, also while the pane is paused and nothing is read.
constexpr qint64 kReadCap = 256 * 1024;

void showOnToolbar(QAction *item, const char *iconType, const QString &caption, const QString &helpTag)
{
    platform::setSystemIcon(item, QStringLiteral("macs"), QString::fromLatin1(iconType));
    item->setText(caption);
    item->setToolTip(helpTag);
}

// Drops the oldest lines that the coming line breaks would push over the
// pane's limit, or all of them when the coming text fills the pane itself. The
// document would drop them itself, but it walks a cursor through them block by
// block and lays out each one on the way.
void makeRoom(QTextDocument *pane, qsizetype comingBreaks, bool fillsThePane)
{
    const int limit = pane->maximumBlockCount();
    if (limit <= 0)
        return;
    const qsizetype excess = pane->blockCount() + comingBreaks - limit;
    if (excess <= 0 && !fillsThePane)
        return;
    const int firstKept = fillsThePane ? pane->characterCount() - 1 : pane->findBlockByNumber(int(excess)).position();
    QTextCursor oldest(pane);
    oldest.setPosition(firstKept, QTextCursor::KeepAnchor);
    oldest.removeSelectedText();
}

}

void Talvorek::sendCommand(const QString &line)
{
    // A line the socket cannot take is not being sent, so it starts no wheel.
    if (TelnetSocket1->write(line + CRLF))
        ChasingArrows1->show();
}

void Talvorek::ConnectBtn_Action()
{
    if (ConnectBtn->text() == ConnectCaptions::connect) {
        ConnectBtn->setText(ConnectCaptions::disconnect);
        platform::setDefaultRole(ConnectBtn, false);
        platform::setHelpTag(ConnectBtn, ConnectCaptions::disconnectHelp);
        Connect();
    } else {
        ConnectBtn->setText(ConnectCaptions::connect);
        platform::setHelpTag(ConnectBtn, ConnectCaptions::connectHelp);
        platform::setDefaultRole(ConnectBtn, true);
        sendCommand(QStringLiteral("set/nobeep"));
        sendCommand(QStringLiteral("BYE"));
        Timer2->setPeriod(1000);
        Timer2->setMode(platform::Timer::SingleShot);
    }
}

void Talvorek::Connect()
{
    // Pressed again within the second of a log-off: end that connection now,
    // so that its pending close cannot cut off the new one.
    if (Timer2->isArmed()) {
        Timer2->setMode(platform::Timer::Off);
        Disconnect();
    }
    Timer1->setMode(platform::Timer::Off);
    m_received.reset();
    m_backlog = false;
    // A serial line lost since the last connection is tried again with this one.
    if (TNC && !TNC->reopenLostLine())
        serialLineLost();
    TelnetSocket1->setPort(gPort);
    TelnetSocket1->setAddress(gAddress);
    TelnetSocket1->setReadCap(kReadCap);
    TelnetSocket1->connect(); // drops any earlier connection or attempt, and its events
    ChasingArrows1->show();
    ConnectTimer->setPeriod(gConnectPeriod);
    ConnectTimer->setMode(platform::Timer::SingleShot);
}

void Talvorek::TelnetSocket1_Connected()
{
    TelnetSocket1->write(gCallsign + CRLF);
    showOnToolbar(ConnectToolBarItem, "gnet", ConnectCaptions::disconnect, ConnectCaptions::disconnectHelp);
    ConnectTimer->setMode(platform::Timer::Off);
    DXCallsign->setFocus(Qt::OtherFocusReason);
    for (int i = 0; i < kHotButtonCount; ++i)
        HotButton[i]->setEnabled(true);
    Clearbtn->setEnabled(true);
    SetupBtn->setEnabled(false);
    SettingsToolbarItem->setEnabled(false);
    playSoundEffect(Slide);
    Timer1->setPeriod(1000);
    Timer1->setMode(platform::Timer::SingleShot);
}

void Talvorek::Timer1_Action()
{
    sendCommand(QStringLiteral("set/beep"));
    if (!gARtype)
        sendCommand(QStringLiteral("set/noecho"));
}

void Talvorek::TelnetSocket1_SendComplete(bool)
{
    ChasingArrows1->hide();
}

void Talvorek::TelnetSocket1_Error()
{
    const int code = TelnetSocket1->lastErrorCode();
    appendToPane(StatusLine::forSocketError(code, gAddress, gPort));
    playSoundEffect(Frog);
    // A line written with no connection open says so, and leaves the
    // connection's state and its busy wheel alone: a console that is idle,
    // still connecting or logging off goes on as it was.
    if (code == platform::TcpSocket::InvalidState)
        return;
    ConnectTimer->setMode(platform::Timer::Off);
    Timer1->setMode(platform::Timer::Off);
    SetupBtn->setEnabled(true);
    showConnectIdle();
    ChasingArrows1->hide();
}

void Talvorek::ConnectTimer_Action()
{
    appendToPane(StatusLine::connectTimeout(gAddress, gPort));
    // Abandon the attempt: a connection made after this must not log in while
    // the button reads "Connect".
    TelnetSocket1->close();
    showConnectIdle();
    ChasingArrows1->hide();
    playSoundEffect(Frog);
}

void Talvorek::Timer2_Action()
{
    Disconnect();
}

void Talvorek::Disconnect()
{
    TelnetSocket1->close();
    m_backlog = false;
    ConnectTimer->setMode(platform::Timer::Off);
    Timer1->setMode(platform::Timer::Off);
    InputField->clear();
    for (int i = 0; i < kHotButtonCount; ++i)
        HotButton[i]->setEnabled(false);
    SendBtn->setEnabled(false);
    SpotBtn->setEnabled(false);
    Clearbtn->setEnabled(false);
    SetupBtn->setEnabled(true);
    SettingsToolbarItem->setEnabled(true);
    showOnToolbar(ConnectToolBarItem, "cnct", ConnectCaptions::connect, ConnectCaptions::connectHelp);
    appendToPane(StatusLine::disconnected(gCallsign));
    ChasingArrows1->hide();
    playSoundEffect(Frog);
}

// The Connect button and its toolbar twin back to "Connect", together.
void Talvorek::showConnectIdle()
{
    showOnToolbar(ConnectToolBarItem, "cnct", ConnectCaptions::connect, ConnectCaptions::connectHelp);
    ConnectBtn->setText(ConnectCaptions::connect);
    platform::setHelpTag(ConnectBtn, ConnectCaptions::connectHelp);
    platform::setDefaultRole(ConnectBtn, true);
}

void Talvorek::TelnetSocket1_DataAvailable()
{
    receiveUnlessHeld();
}

void Talvorek::CheckBox3_Action()
{
    gFreeze = CheckBox3->value();
    Locked->setVisible(gFreeze);
    resumeReceiving();
}

// The node's text is left in the socket, and the read cap holds the rest with
// the node, while the pane is paused or while the serial line has yet to take
// the text already copied to it: so the line gets all of it, and the console
// never waits for the line.
void Talvorek::receiveUnlessHeld()
{
    if (gFreeze || (TNC && TNC->isBacklogged())) {
        m_backlog = true;
        return;
    }
    m_backlog = false;
    receive();
}

void Talvorek::resumeReceiving()
{
    if (m_backlog)
        receiveUnlessHeld();
}

void Talvorek::receive()
{
    const QByteArray bytes = TelnetSocket1->readAll();
    if (!bytes.isEmpty())
        parsedata(m_received.run(bytes));
}

void Talvorek::parsedata(const ReceivedText &received)
{
    const QString *lastSpot = nullptr;
    QStringList spottedCallsigns;
    for (const QString &line : received.lines) {
        if (TNC)
            TNC->send(serialCopyOf(line));
        if (!SpotLine::isSpot(line))
            continue;
        lastSpot = &line;
        if (gSpeech)
            spottedCallsigns << SpotLine::dxCallsign(line);
        if (gBell)
            platform::desktop().beep();
    }
    // Only the last spot of a read stays in view, so the label is set once.
    if (lastSpot)
        LastSpot->setText(SpotLine::dxCallsign(*lastSpot));

    appendToPane(received.paneText);

    for (const QString &callsign : std::as_const(spottedCallsigns))
        speech().say(SpokenCallsign::announcement(callsign, gPhonetic));
}

// One edit at the end of the pane, whatever the text holds, in pane lines of
// bounded length; then the pane shows its end. The redraw follows from the
// event loop.
void Talvorek::appendToPane(const QString &text)
{
    if (text.isEmpty())
        return;
    QTextDocument *pane = EditField1->document();
    const QString bounded = withPaneLinesBounded(text, pane->lastBlock().length() - 1);
    const qsizetype breaks = bounded.count(kPaneLineBreak);
    // Of a text with more lines than the pane keeps, the rest would be inserted
    // only to be dropped again.
    const int limit = pane->maximumBlockCount();
    const bool fillsThePane = limit > 0 && breaks >= limit;
    const QString kept = fillsThePane ? newestPaneLines(bounded, limit) : bounded;
    makeRoom(pane, fillsThePane ? limit - 1 : breaks, fillsThePane);
    QTextCursor end(pane);
    end.setPosition(pane->characterCount() - 1); // unlike moving to the end, lays nothing out
    end.insertText(kept);
    QScrollBar *scroll = EditField1->verticalScrollBar();
    scroll->setValue(scroll->maximum());
}

SpeechQueue &Talvorek::speech()
{
    if (!m_speech)
        m_speech = new SpeechQueue(platform::speaker(), this);
    return *m_speech;
}
