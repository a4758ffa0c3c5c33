#pragma once

#include <QUrl>

// Where the update check finds the maker's pages.
namespace UpdateServer {

// The update file, on the maker's web host unless a test has pointed the
// check at a server of its own.
QUrl documentUrl();

// The product page, always on the maker's web host.
QUrl productPageUrl();

// Tests serve the update file themselves: the scheme, host and port of their
// server replace the maker's; the path stays. An empty URL restores the maker's.
void overrideServerForTests(const QUrl &server);

}
