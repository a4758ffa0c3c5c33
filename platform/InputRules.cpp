#include "platform/InputRules.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace platform {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Each line break becomes one blank; the position moves with the text before it.
void joinLines(QString &input, int &position)
{
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (!isLineBreak(input.at(i)))
            continue;
        if (input.at(i) == QLatin1Char('\r') && i + 1 < input.size() && input.at(i + 1) == QLatin1Char('\n')) {
            input.remove(i + 1, 1);
            if (position > i + 1)
                --position;
        }
        input[i] = QLatin1Char(' ');
    }
}

// A pasted line usually ends in a line break, which a mask would refuse as a
// blank and with it the whole paste: the breaks that end the insertion go.
void dropBreaksBefore(QString &input, int &position)
{
    while (position > 0 && isLineBreak(input.at(position - 1))) {
        input.remove(position - 1, 1);
        --position;
    }
}

// The start of the character that holds the place: never between the two
// halves of a surrogate pair, nor between a letter and its combining marks.
qsizetype characterStart(const QString &text, qsizetype place)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(place);
    if (characters.isAtBoundary())
        return place;
    return std::max<qsizetype>(characters.toPreviousBoundary(), 0);
}

}

QString joinedLines(QString text)
{
    int position = 0;
    joinLines(text, position);
    return text;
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
    if (m_masked)
        dropBreaksBefore(input, position);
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
    // Whole characters only, and none of the text the edit left: that ends
    // where the input stops matching the old text, or where the old text's
    // unchanged end would have to begin.
    const qsizetype matching = std::mismatch(input.cbegin(), input.cbegin() + position, m_currentText.cbegin(),
                                             m_currentText.cend()).first - input.cbegin();
    const qsizetype insertionStart =
        std::min({matching, m_currentText.size() - (input.size() - position), position - excess});
    const qsizetype cut = std::max(characterStart(input, position - excess), insertionStart);
    input.remove(cut, position - cut);
    position = int(cut);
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
