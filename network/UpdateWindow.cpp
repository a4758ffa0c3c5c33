/*
 * Runs a single update check. eventOpen arms a 10 ms single-shot timer, and its action sends the
 * request and starts the 30-second transfer timer. The first outcome to arrive (the page, a reply
 * too large, a failure or the timeout) goes through endRequest, which stops the transfer timer and
 * aborts the request; the outcome is then reported and the window closes. A close before that also
 * goes through endRequest, so a check cut short reports nothing.
 */
#include "network/UpdateWindow.h"

#include "core/AppClass.h"
#include "network/NewVersionDialog.h"
#include "network/UpdateDocument.h"
#include "network/UpdateServer.h"
#include "platform/ButtonRoles.h"
#include "platform/ControlDesign.h"
#include "platform/Desktop.h"
#include "platform/HttpGet.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"

#include <QLayout>
#include <QNetworkReply>
#include <QProgressBar>

UpdateWindow *UpdateWindow::instance()
{
    // While the application quits this gives nullptr rather than a window.
    return platform::singleInstance<UpdateWindow>();
}

void UpdateWindow::layoutWindow()
{
    setWindowTitle(QStringLiteral("Update"));
    // With CustomizeWindowHint and only the title and close hints, the window gets no minimise or
    // maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    content()->setFixedSize(334, 143);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void UpdateWindow::createControls()
{
    QWidget *area = content();

    PushButton1 = new platform::PushButton(QStringLiteral("Cancel"), area);
    PushButton1->setFont(platform::systemFont(12));
    PushButton1->setGeometry(233, 89, 69, 20);
    platform::setDefaultRole(PushButton1, true);

    ProgressBar1 = new QProgressBar(area);
    ProgressBar1->setGeometry(38, 51, 259, 12);
    // This range only holds until eventOpen sets the maximum to 0.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // Parented to the window, so the request object goes when the window is deleted.
    hp = new platform::HttpGet(this);

    StaticText1 = new platform::StaticText(QStringLiteral("Checking for updates..."), area);
    StaticText1->setFont(platform::systemFont(12));
    StaticText1->setGeometry(38, 19, 215, 20);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StaticText1->setStyleSheet(QStringLiteral("color: #000000"));

    Timer1 = new platform::Timer(this);
    Timer1->setPeriod(10);

    TransferTimer = new platform::Timer(this);
    // In milliseconds like Timer1's period, so 30000 is 30 seconds.
    TransferTimer->setPeriod(kTransferTimeout);

    connect(PushButton1, &QPushButton::clicked, this, &UpdateWindow::PushButton1_Action);
    // The server's text is the page, whatever its HTTP status.
    connect(hp, &platform::HttpGet::pageReceived, this,
            [this](const QByteArray &content) { hp_PageReceived(QString::fromUtf8(content)); });
    // An oversized reply is reported as bad content, not as a communication error.
    connect(hp, &platform::HttpGet::replyTooLarge, this, &UpdateWindow::hp_ReplyTooLarge);
    connect(hp, &platform::HttpGet::failed, this, &UpdateWindow::hp_Error);
    connect(Timer1, &platform::Timer::action, this, &UpdateWindow::Timer1_Action);
    connect(TransferTimer, &platform::Timer::action, this, &UpdateWindow::TransferTimer_Action);
}

void UpdateWindow::eventOpen()
{
    ProgressBar1->setMaximum(0); // no value: the bar just moves
    Timer1->setMode(platform::Timer::SingleShot); // 10 ms: the request leaves once the window is up
}

void UpdateWindow::eventClose()
{
    // A check ended early shows no outcome.
    Timer1->setMode(platform::Timer::Off);
    endRequest();
}

// The request goes no further and reports nothing more.
void UpdateWindow::endRequest()
{
    TransferTimer->setMode(platform::Timer::Off);
    hp->abort();
}

void UpdateWindow::PushButton1_Action()
{
    close();
}

void UpdateWindow::Timer1_Action()
{
    // The 64 KiB bound travels with the request; a reply past it arrives as replyTooLarge.
    hp->get(UpdateServer::documentUrl(), UpdateDocument::kLargestSize);
    // Started after the request leaves, so the 30 seconds count from the request itself.
    TransferTimer->setMode(platform::Timer::SingleShot);
}

void UpdateWindow::TransferTimer_Action()
{
    // A timeout is reported like a network failure, with QNetworkReply::TimeoutError's number as
    // the code shown.
    hp_Error(QNetworkReply::TimeoutError);
}

void UpdateWindow::hp_Error(int code)
{
    // Stopped before the message is shown; otherwise the single-shot transfer timer stays armed
    // until close().
    endRequest();
    platform::desktop().beep();
    platform::desktop().showMessage(QStringLiteral("There was a communication error ")
                                    + QStringLiteral("with the website. Please try ")
                                    + QStringLiteral("again later. (Code: ") + QString::number(code)
                                    + QStringLiteral(")"));
    close();
}

void UpdateWindow::hp_PageReceived(const QString &content)
{
    endRequest();
    // Error pages come here too, since any HTTP status delivers its text, so the marker test
    // decides whether it is an update file at all.
    if (!UpdateDocument::isUsable(content)) {
        reportUnusableContent();
        return;
    }
    const UpdateDocument document = UpdateDocument::read(content);
    ProgressBar1->hide();
    // For example, a file naming "2.0.9" while 2.1.0 runs still offers 2.0.9.
    if (!document.namesVersion(App()->MajorVersion(), App()->MinorVersion(), App()->BugVersion())) {
        askUpgrade(document.currentVersion, document.description, document.downloadAddress, document.free);
        return;
    }
    StaticText1->setText(QStringLiteral("This version is current."));
    // Draws the text at once, before a message box appears or the window closes.
    StaticText1->repaint();
    // An automatic check that finds the current version closes without a message.
    if (!automaticCheck)
        platform::desktop().showMessage(QStringLiteral("You are using the current version. No update is available."));
    close();
}

// A reply past its bound is no update file: read no further.
void UpdateWindow::hp_ReplyTooLarge()
{
    endRequest();
    // Treated like a page without the marker: the same message, then the window closes.
    reportUnusableContent();
}

void UpdateWindow::reportUnusableContent()
{
    platform::desktop().beep();
    platform::desktop().showMessage(QStringLiteral("There was a problem ")
                                    + QStringLiteral("with the website content. Please try ")
                                    + QStringLiteral("again later."));
    close();
}

void UpdateWindow::askUpgrade(const QString &version, const QString &description, const QString &downloadAddress,
                              bool free)
{
    const platform::DialogButton answer = platform::desktop().showMessageDialog(
        NewVersionDialog::design(version, description, free, App()->ShortVersion()));
    // NewVersionDialog picks the address from the button pressed; an empty address means nothing
    // is opened.
    const QUrl address = NewVersionDialog::addressToOpen(answer, downloadAddress);
    if (!address.isEmpty())
        platform::desktop().openUrl(address);
    close();
}
