#include "platform/InputRules.h"

#include <algorithm>

namespace platform {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Each line break becomes one blank; the position moves with the text before it.
void joinLines(QString &input, int &position)
{
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input.at(i) != QLatin1Char('\r') && input.at(i) != QLatin1Char('\n'))
            continue;
        if (input.at(i) == QLatin1Char('\r') && i + 1 < input.size() && input.at(i + 1) == QLatin1Char('\n')) {
            input.remove(i + 1, 1);
            if (position > i + 1)
                --position;
        }
        input[i] = QLatin1Char(' ');
    }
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

QValidator::State InputRules::validate(QString &input, int &position) const
{
    joinLines(input, position);
    if (!m_fromCode && !fitsLimit(input, position))
        return Invalid;
    if (m_masked && !fitsMask(input))
        return Invalid;
    return Acceptable;
}

// An edit leaves the cursor after what it inserted, so the excess is cut
// from the text just before the cursor: the end of the insertion.
bool InputRules::fitsLimit(QString &input, int &position) const
{
    const qsizetype room = std::max<qsizetype>(m_limit, m_currentText.size());
    const qsizetype excess = input.size() - room;
    if (m_limit <= 0 || excess <= 0)
        return true;
    if (excess > position)
        return false;
    input.remove(position - excess, excess);
    position -= int(excess);
    // Refused rather than cut to nothing, so the field's undo steps stay.
    return input != m_currentText;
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
