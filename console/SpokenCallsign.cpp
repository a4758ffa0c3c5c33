/*
 * Turns a spotted callsign into a two-text announcement. It spells the callsign character by
 * character, either as the characters themselves or as phonetic words, and says "/" as "stroke".
 */
#include "console/SpokenCallsign.h"

#include <functional>

namespace SpokenCallsign {

namespace {

const QString Stroke = QStringLiteral("stroke");

QString spelled(const QString &callsign, const std::function<QString(QChar)> &itemFor)
{
    QString text;
    // A blank goes before each item, so "G4/X" spelled letter by letter gives " G 4 stroke X".
    for (const QChar c : callsign)
        text += u' ' + itemFor(c);
    return text;
}

QString phoneticWord(QChar c)
{
    static const QStringList letters = {
        "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india",
        "juliet", "kilo", "lima", "mike", "november", "oscar", "papa", "quebec", "romeo",
        "sierra", "tango", "uniform", "victor", "whiskey", "xray", "yankee", "zulu"};
    static const QStringList digits = {
        "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

    // The character is upper-cased first, so lower-case letters get words too. Any character
    // outside A-Z, 0-9 and "/" is spoken as itself.
    const char16_t u = c.toUpper().unicode();
    if (u >= u'A' && u <= u'Z')
        return letters.at(u - u'A');
    if (u >= u'0' && u <= u'9')
        return digits.at(u - u'0');
    if (u == u'/')
        return Stroke;
    return c;
}

}

QString letterByLetter(const QString &callsign)
{
    return spelled(callsign, [](QChar c) { return c == u'/' ? Stroke : QString(c); });
}

QString phonetic(const QString &callsign)
{
    return spelled(callsign, phoneticWord);
}

QStringList announcement(const QString &callsign, bool phonetically)
{
    return {QStringLiteral("Spotted"), phonetically ? phonetic(callsign) : letterByLetter(callsign)};
}

}
