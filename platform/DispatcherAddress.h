#pragma once

#include <QString>

#include <optional>

namespace platform {

// Where speech-dispatcher's daemon listens, found as its own clients find
// it: SPEECHD_ADDRESS ("unix_socket:PATH" or "inet_socket:HOST[:PORT]"),
// else the socket in the user's runtime folder.
struct DispatcherAddress
{
    static constexpr quint16 kDefaultPort = 6560;

    // Empty where SPEECHD_ADDRESS cannot be read.
    static std::optional<DispatcherAddress> fromEnvironment();
    static std::optional<DispatcherAddress> fromText(const QString &text);

    QString socketPath; // for a Unix socket, else empty
    QString host;
    quint16 port = 0;
};

}
