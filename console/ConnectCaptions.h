#pragma once

#include <QString>

// The Connect button's captions, which are the connection's state ("Connect":
// idle or logging off; "Disconnect": connecting or connected), and the help
// tags that go with them, on the button and on its toolbar twin.
namespace ConnectCaptions {
inline const QString connect = QStringLiteral("Connect");
inline const QString disconnect = QStringLiteral("Disconnect");
inline const QString connectHelp = QStringLiteral("Connect to Cluster");
inline const QString disconnectHelp = QStringLiteral("Disconnect from Cluster");
}
