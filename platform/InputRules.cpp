#include "platform/InputRules.h"

namespace platform {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

}

InputRules::InputRules(QObject *parent)
    : QValidator(parent)
{
}

void InputRules::setMask(const QString &mask)
{
    m_places.clear();
    m_masked = !mask.isEmpty();
    Place::Case letterCase = Place::AsTyped;
    for (const QChar c : mask) {
        if (c == QLatin1Char('>'))
            letterCase = Place::Upper;
        else if (c == QLatin1Char('<'))
            letterCase = Place::Lower;
        else if (c == QLatin1Char('#') || c == QLatin1Char('9'))
            m_places.append({Place::Digit, {}, letterCase});
        else if (c == QLatin1Char('?'))
            m_places.append({Place::Letter, {}, letterCase});
        else
            m_places.append({Place::Literal, c, letterCase});
    }
}

void InputRules::setLengthLimit(int limit)
{
    m_limit = limit;
}

QValidator::State InputRules::validate(QString &input, int &) const
{
    const int length = int(input.size());
    if (m_limit > 0 && length > m_limit && length > m_currentLength)
        return Invalid;
    if (m_masked && !fitsMask(input))
        return Invalid;
    return Acceptable;
}

// Shows each letter in its place's case as it goes.
bool InputRules::fitsMask(QString &input) const
{
    if (input.size() > m_places.size())
        return false;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const Place &place = m_places.at(i);
        QChar &c = input[i];
        switch (place.kind) {
        case Place::Digit:
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            break;
        case Place::Letter:
            if (!isAsciiLetter(c))
                return false;
            if (place.letterCase == Place::Upper)
                c = c.toUpper();
            else if (place.letterCase == Place::Lower)
                c = c.toLower();
            break;
        case Place::Literal:
            if (c != place.literal)
                return false;
            break;
        }
    }
    return true;
}

}
