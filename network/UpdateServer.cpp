/*
 * Builds the update check's addresses, both over plain http on the maker's host; only the update
 * file's address moves to a test server, once overrideServerForTests has stored one.
 */
#include "network/UpdateServer.h"

#include "core/MakerWebHost.h"

namespace UpdateServer {

namespace {

QUrl serverOverride;

QUrl onMakerWebHost(const QString &path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QLatin1String(kMakerWebHost));
    url.setPath(path);
    return url;
}

}

QUrl documentUrl()
{
    const QString path = QStringLiteral("/Ostrabel/updates/Ostrabel.xml");
    if (serverOverride.isEmpty())
        return onMakerWebHost(path);
    // The copy keeps the override's scheme, host and port; only the path is replaced.
    QUrl url = serverOverride;
    url.setPath(path);
    return url;
}

QUrl productPageUrl()
{
    return onMakerWebHost(QStringLiteral("/Ostrabel/Ostrabel.htm"));
}

void overrideServerForTests(const QUrl &server)
{
    serverOverride = server;
}

}
