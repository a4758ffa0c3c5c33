#include "console/NumberText.h"

#include <QLocale>

namespace NumberText {

QString fromNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

double toNumber(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    qsizetype end = start;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    qsizetype digits = 0;
    auto skipDigits = [&] {
        while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') {
            ++end;
            ++digits;
        }
    };
    skipDigits();
    if (end < text.size() && text[end] == u'.') {
        ++end;
        skipDigits();
    }
    if (digits == 0)
        return 0;
    // QString::toDouble reads the C locale whatever the user's locale is.
    return text.mid(start, end - start).toDouble();
}

}
