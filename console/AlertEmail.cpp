/*
 * Builds the alert message from the shared globals and hands it back unsent; empty addresses pass
 * through unchecked.
 */
#include "console/AlertEmail.h"

#include "core/AppClass.h"
#include "core/Globals.h"

EmailMessage alertEmail(const QString &alertText)
{
    EmailMessage message;
    message.fromAddress = gFromAddress;
    message.subject = QStringLiteral("Brevorn DX Alert");
    message.addRecipient(gToAddress);
    message.appendHeader(QStringLiteral("X-Mailer"),
                         QStringLiteral("Brevorn ") + App()->ShortVersion() + QLatin1Char(' ') + gCallsign);
    // Two CRs after the alert text set the sign-off apart from it.
    message.bodyPlainText = alertText + CR + CR + QStringLiteral("73 de Brevorn");
    return message;
}
