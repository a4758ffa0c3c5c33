#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The whole content of a file expected to be small (a picture, a short sound).
// Empty when the file is missing, unreadable or larger than the limit, so a
// stray huge file is never pulled into memory.
QByteArray readSmallFile(const QString &path, qint64 maxBytes = 16 * 1024 * 1024);

}
