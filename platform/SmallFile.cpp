/*
 * Reads a whole file into memory, empty when unopenable or too large.
 */
#include "platform/SmallFile.h"

#include <QFile>

namespace platform {

QByteArray readSmallFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return {};
    // The cap also bounds a file that grew after the size check.
    return file.read(maxBytes);
}

}
