#include "console/NumberText.h"

#include <QLocale>

#include <algorithm>
#include <limits>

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
    const double number = text.mid(start, end - start).toDouble();
    // Digits beyond the double's range read as its largest value, never as infinity.
    return std::clamp(number, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
}

}
