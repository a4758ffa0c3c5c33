#include "network/UpdateWindow.h"

#include "core/AppClass.h"
#include "network/NewVersionDialog.h"
#include "network/UpdateDocument.h"
#include "network/UpdateServer.h"
#include "platform/ButtonRoles.h"
#include "platform/ControlDesign.h"
#include "platform/Desktop.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"

#include <QLayout>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>

namespace {

// The server answered: its text is the page, whatever the status. Anything
// else (no connection, a broken or garbled exchange) is a communication error.
bool isPage(const QNetworkReply &reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const QNetworkReply::NetworkError error = reply.error();
    return error == QNetworkReply::NoError
        || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

}

UpdateWindow *UpdateWindow::instance()
{
    return platform::singleInstance<UpdateWindow>();
}

void UpdateWindow::layoutWindow()
{
    setWindowTitle(QStringLiteral("Update"));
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
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    hp = new QNetworkAccessManager(this);

    StaticText1 = new platform::StaticText(QStringLiteral("Checking for updates..."), area);
    StaticText1->setFont(platform::systemFont(12));
    StaticText1->setGeometry(38, 19, 215, 20);
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StaticText1->setStyleSheet(QStringLiteral("color: #000000"));

    Timer1 = new platform::Timer(this);
    Timer1->setPeriod(10);

    TransferTimer = new platform::Timer(this);
    TransferTimer->setPeriod(kTransferTimeout);

    connect(PushButton1, &QPushButton::clicked, this, &UpdateWindow::PushButton1_Action);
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
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void UpdateWindow::PushButton1_Action()
{
    close();
}

void UpdateWindow::Timer1_Action()
{
    m_reply = hp->get(QNetworkRequest(UpdateServer::documentUrl()));
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateWindow::hp_ReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateWindow::hp_Finished);
    TransferTimer->setMode(platform::Timer::SingleShot);
}

void UpdateWindow::TransferTimer_Action()
{
    endRequest();
    hp_Error(QNetworkReply::TimeoutError);
}

// Every part of the reply passes here before the reply is finished.
void UpdateWindow::hp_ReadyRead()
{
    if (m_reply->bytesAvailable() <= UpdateDocument::kLargestSize)
        return;
    endRequest();
    reportUnusableContent();
}

void UpdateWindow::hp_Finished()
{
    QNetworkReply *reply = m_reply;
    reply->deleteLater();
    TransferTimer->setMode(platform::Timer::Off);
    if (isPage(*reply))
        hp_PageReceived(QString::fromUtf8(reply->readAll()));
    else
        hp_Error(reply->error());
}

void UpdateWindow::hp_Error(int code)
{
    platform::desktop().beep();
    platform::desktop().showMessage(QStringLiteral("There was a communication error ")
                                    + QStringLiteral("with the website. Please try ")
                                    + QStringLiteral("again later. (Code: ") + QString::number(code)
                                    + QStringLiteral(")"));
    close();
}

void UpdateWindow::hp_PageReceived(const QString &content)
{
    if (!UpdateDocument::isUsable(content)) {
        reportUnusableContent();
        return;
    }
    const UpdateDocument document = UpdateDocument::read(content);
    ProgressBar1->hide();
    if (!document.namesVersion(App()->MajorVersion(), App()->MinorVersion(), App()->BugVersion())) {
        askUpgrade(document.currentVersion, document.description, document.downloadAddress, document.free);
        return;
    }
    StaticText1->setText(QStringLiteral("This version is current."));
    StaticText1->repaint();
    if (!automaticCheck)
        platform::desktop().showMessage(QStringLiteral("You are using the current version. No update is available."));
    close();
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
    const QUrl address = NewVersionDialog::addressToOpen(answer, downloadAddress);
    if (!address.isEmpty())
        platform::desktop().openUrl(address);
    close();
}
