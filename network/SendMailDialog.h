#pragma once

#include "platform/AppWindow.h"

class QProgressBar;
class SmtpClient;
struct EmailMessage;

namespace platform {
class PushButton;
class StaticText;
class Timer;
}

// The floating window that sends one e-mail and shows how it goes. Every
// message gets a window of its own, with its own SMTP client and timer.
class SendMailDialog : public platform::AppWindow
{
    Q_OBJECT
public:
    static constexpr int kSmtpPort = 25;

    // A new window, built and still hidden: SendMessage() shows it.
    static SendMailDialog *create();

    QProgressBar *ProgressBar1 = nullptr;
    SmtpClient *SMTPSocket1 = nullptr;
    platform::StaticText *StatusText = nullptr;
    platform::PushButton *CancelButton = nullptr;
    platform::Timer *DismissTimer = nullptr;

    // Starts sending the message to the server and shows the window; returns at
    // once. The outcome is shown only here.
    void SendMessage(const QString &server, const EmailMessage &message, int port = kSmtpPort);

    void SMTPSocket1_Error();
    void SMTPSocket1_ServerError(int code, const QString &text, const EmailMessage &message);
    void SMTPSocket1_MailSent();
    void SMTPSocket1_ConnectionEstablished(const QString &greeting);
    void CancelButton_Action();
    void DismissTimer_Action();

protected:
    void layoutWindow() override;
    void createControls() override;

private:
    SendMailDialog() = default;

    enum class Outcome { Pending, Sent, Refused, Failed };

    void _CreateControls0();
    void showOutcome(Outcome outcome, const QString &status);
    void dismissAfter(int milliseconds);

    Outcome m_outcome = Outcome::Pending;
};
