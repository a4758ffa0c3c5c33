#pragma once

#include "platform/Desktop.h"

#include <QString>
#include <QUrl>

// The offer of a version other than the running one, and what each answer opens.
namespace NewVersionDialog {

platform::MessageDialog design(const QString &offeredVersion, const QString &description, bool free,
                               const QString &runningVersion);

// The page the answer opens in the browser; an empty URL opens nothing. The
// download address comes from the network, so only a web address is opened;
// any other sends the user to the product page, where the download is offered too.
QUrl addressToOpen(platform::DialogButton answer, const QString &downloadAddress);

}
