/*
 * Finds speech-dispatcher's address as its clients do: SPEECHD_ADDRESS if set, else a socket under
 * XDG_RUNTIME_DIR or the cache folder. A Unix-socket address carries a path; an inet one carries a
 * host and a port in 1 to 65535.
 */
#include "platform/DispatcherAddress.h"

#include <QStandardPaths>

namespace platform {

namespace {

// The daemon's socket in the user's runtime folder, or where the desktop has
// none, in the cache folder, as its clients fall back to.
QString defaultSocketPath()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return runtime + QStringLiteral("/speech-dispatcher/speechd.sock");
}

}

std::optional<DispatcherAddress> DispatcherAddress::fromEnvironment()
{
    const QString address = qEnvironmentVariable("SPEECHD_ADDRESS");
    if (address.isEmpty())
        return DispatcherAddress{defaultSocketPath(), {}, 0};
    return fromText(address);
}

std::optional<DispatcherAddress> DispatcherAddress::fromText(const QString &text)
{
    const QString method = text.section(QLatin1Char(':'), 0, 0);
    // Everything after the first colon, later colons included, so a socket path may contain
    // colons.
    const QString rest = text.section(QLatin1Char(':'), 1);
    if (method == QLatin1String("unix_socket"))
        return DispatcherAddress{rest.isEmpty() ? defaultSocketPath() : rest, {}, 0};
    if (method != QLatin1String("inet_socket") || rest.isEmpty())
        return std::nullopt;

    const QString host = rest.section(QLatin1Char(':'), 0, 0);
    const QString portText = rest.section(QLatin1Char(':'), 1);
    bool isNumber = true;
    // No port means 6560; "inet_socket:localhost:x" fails the number check and
    // "inet_socket:localhost:0" the range check, both giving no address.
    const uint port = portText.isEmpty() ? kDefaultPort : portText.toUInt(&isNumber);
    if (host.isEmpty() || !isNumber || port == 0 || port > 65535)
        return std::nullopt;
    return DispatcherAddress{{}, host, quint16(port)};
}

}
