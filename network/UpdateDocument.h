#pragma once

#include <QString>

// The maker's update file: a small text in element form that names the version
// on offer. Only four element values are read; everything else is ignored.
struct UpdateDocument
{
    // The file is a few hundred bytes; a reply longer than this is no update
    // file, and reading on would let an endless one fill our memory.
    static constexpr qint64 kLargestSize = 64 * 1024;

    QString currentVersion;
    QString description;
    bool free = false;
    QString downloadAddress;

    // Whether the text is an update file at all, rather than an error page.
    static bool isUsable(const QString &content);
    static UpdateDocument read(const QString &content);

    // Whether currentVersion names the running version: its first three
    // "."-separated fields compared as numbers, a missing field counting as 0.
    // Any difference, a lower version included, counts as another version.
    bool namesVersion(int major, int minor, int revision) const;
};

// The text between the first <name> and the first </name> after it, verbatim;
// the empty text when either tag is missing.
QString returnValue(const QString &source, const QString &name);
