/*
 * A floating window that sends one message through its own SmtpClient and shows the result.
 * SendMessage resets the state and starts the client, and the client's signals update the status
 * line. m_outcome records whether a result has been shown, which decides how a later dropped
 * connection is read. DismissTimer closes the window after an outcome, and the single button is
 * labelled Cancel while the send is pending and OK afterwards; either way it closes the window.
 */
#include "network/SendMailDialog.h"

#include "network/SmtpClient.h"
#include "platform/ControlDesign.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"

#include <QLayout>
#include <QProgressBar>

namespace {
const QString kCancel = QStringLiteral("Cancel");
const QString kOK = QStringLiteral("OK");
}

// The constructor is private, so this is the only way to get a window; it stays hidden until
// SendMessage.
SendMailDialog *SendMailDialog::create()
{
    auto *dialog = new SendMailDialog;
    dialog->build();
    return dialog;
}

void SendMailDialog::layoutWindow()
{
    setWindowTitle(QStringLiteral("EMail Progress"));
    // Floating, with no close box: the button and the timer close it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    content()->setFixedSize(400, 116);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void SendMailDialog::createControls()
{
    _CreateControls0();
}

void SendMailDialog::_CreateControls0()
{
    QWidget *area = content();

    ProgressBar1 = new QProgressBar(area);
    ProgressBar1->setRange(0, 0); // no maximum: indeterminate
    ProgressBar1->setTextVisible(false);
    platform::place(ProgressBar1, QStringLiteral("ProgressBar1"), {20, 57, 360, 12}, 0);

    SMTPSocket1 = new SmtpClient(this);
    SMTPSocket1->setObjectName(QStringLiteral("SMTPSocket1"));

    StatusText = new platform::StaticText(QStringLiteral("Sending Mail..."), area);
    StatusText->setFont(platform::systemFont(11));
    StatusText->setStyleSheet(QStringLiteral("color: #000000"));
    StatusText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    platform::place(StatusText, QStringLiteral("StatusText"), {20, 14, 360, 20}, 1);

    CancelButton = new platform::PushButton(kCancel, area);
    platform::place(CancelButton, QStringLiteral("CancelButton"), {311, 81, 69, 20}, 2);

    DismissTimer = new platform::Timer(this);
    DismissTimer->setObjectName(QStringLiteral("DismissTimer"));
    DismissTimer->setPeriod(10000);
    // The timer starts Off so that it cannot close the window before there is an outcome;
    // dismissAfter sets its real period.
    DismissTimer->setMode(platform::Timer::Off);

    connect(SMTPSocket1, &SmtpClient::error, this, &SendMailDialog::SMTPSocket1_Error);
    connect(SMTPSocket1, &SmtpClient::serverError, this, &SendMailDialog::SMTPSocket1_ServerError);
    connect(SMTPSocket1, &SmtpClient::mailSent, this, &SendMailDialog::SMTPSocket1_MailSent);
    connect(SMTPSocket1, &SmtpClient::connectionEstablished, this,
            &SendMailDialog::SMTPSocket1_ConnectionEstablished);
    connect(CancelButton, &QPushButton::clicked, this, &SendMailDialog::CancelButton_Action);
    connect(DismissTimer, &platform::Timer::action, this, &SendMailDialog::DismissTimer_Action);
}

void SendMailDialog::SendMessage(const QString &server, const EmailMessage &message, int port)
{
    // The reset lets a repeated SendMessage start again as Pending, with the Cancel label and a
    // running progress bar.
    m_outcome = Outcome::Pending;
    CancelButton->setText(kCancel);
    ProgressBar1->setVisible(true);
    // The port and server are set before sendMail, which connects the socket.
    SMTPSocket1->setPort(port);
    SMTPSocket1->setAddress(server);
    SMTPSocket1->sendMail(message);
    show();
}

// The server closes the connection after every dialogue: once the outcome
// is shown the window goes soon after, but a refusal stays until "OK", so that
// it can be read. A close before any outcome is a failure like any other.
void SendMailDialog::SMTPSocket1_Error()
{
    const int code = SMTPSocket1->lastErrorCode();
    // For example, a send that succeeded is later closed by the server and closes 1 second later,
    // while a drop while still Pending shows "Error: " and the code and waits 10 seconds.
    if (code == platform::TcpSocket::ConnectionDropped && m_outcome != Outcome::Pending) {
        if (m_outcome != Outcome::Refused)
            dismissAfter(1000);
        return;
    }
    showOutcome(Outcome::Failed, QStringLiteral("Error: ") + QString::number(code));
    dismissAfter(10000);
}

// The reply code is not used; the server's text becomes the status, and no timer is started, so
// the window waits for OK.
void SendMailDialog::SMTPSocket1_ServerError(int, const QString &text, const EmailMessage &)
{
    showOutcome(Outcome::Refused, text);
}

void SendMailDialog::SMTPSocket1_MailSent()
{
    showOutcome(Outcome::Sent, QStringLiteral("Email Sent."));
}

void SendMailDialog::SMTPSocket1_ConnectionEstablished(const QString &greeting)
{
    // The server's greeting replaces "Sending Mail..." until an outcome is shown.
    StatusText->setText(greeting);
}

void SendMailDialog::CancelButton_Action()
{
    close();
}

void SendMailDialog::DismissTimer_Action()
{
    close();
}

void SendMailDialog::showOutcome(Outcome outcome, const QString &status)
{
    m_outcome = outcome;
    StatusText->setText(status);
    // Only the label changes; the button still closes the window through CancelButton_Action.
    CancelButton->setText(kOK);
    ProgressBar1->setVisible(false);
}

// Each error counts its own period afresh.
void SendMailDialog::dismissAfter(int milliseconds)
{
    // A later call overrides an earlier one, so a 10000 ms wait that is followed by a 1000 ms one
    // closes the window after 1000 ms.
    DismissTimer->setPeriod(milliseconds);
    DismissTimer->setMode(platform::Timer::SingleShot);
}
