/*
 * Builds the dialog that offers another version and turns the user's answer into the page to open.
 * The dialog's wording depends on whether the upgrade is free. Confirm opens the given download
 * address only when it is a web address, Alternate opens the product page, and Cancel opens
 * nothing.
 */
#include "network/NewVersionDialog.h"

#include "network/UpdateServer.h"

namespace NewVersionDialog {

namespace {

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

}

platform::MessageDialog design(const QString &offeredVersion, const QString &description, bool free,
                               const QString &runningVersion)
{
    QString message = QStringLiteral("Version ") + offeredVersion + QStringLiteral(" is now available. ")
        + QStringLiteral(" (You are using version ") + runningVersion + QStringLiteral(").");
    if (free)
        message += QStringLiteral(" This is a free upgrade. ")
            + QStringLiteral("Would you like to automatically download ")
            + QStringLiteral("this update (using your web browser)?");
    else
        message += QStringLiteral(" This is a paid upgrade. ");

    platform::MessageDialog dialog;
    dialog.title = QStringLiteral("New version available!");
    dialog.message = message;
    dialog.explanation = description;
    dialog.icon = platform::MessageDialog::Icon::Question;
    dialog.alternateCaption = QStringLiteral("Go to Website");
    dialog.cancelVisible = true;
    return dialog;
}

QUrl addressToOpen(platform::DialogButton answer, const QString &downloadAddress)
{
    switch (answer) {
    case platform::DialogButton::Confirm: {
        const QUrl download(downloadAddress);
        // An address from the network that is not a web address is replaced by the product page
        // rather than opened as it is.
        return isWebAddress(download) ? download : UpdateServer::productPageUrl();
    }
    case platform::DialogButton::Alternate:
        return UpdateServer::productPageUrl();
    case platform::DialogButton::Cancel:
        break;
    }
    // Cancel ends up here, and so does any value not handled in the switch: an empty URL opens
    // nothing.
    return QUrl();
}

}
