/*
 * Sends an alert mail through a new mail dialog and the configured SMTP server.
 */
#include "console/Talvorek.h"

#include "console/AlertEmail.h"
#include "core/Globals.h"
#include "network/SendMailDialog.h"

void Talvorek::SendEmailAlert(const QString &alertText)
{
    SendMailDialog::create()->SendMessage(gSMTPServer, alertEmail(alertText));
}
