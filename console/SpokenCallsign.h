#pragma once

#include <QString>
#include <QStringList>

// How a spotted callsign is spoken. Each spelled text is its items, each after
// one blank: "Q1XY/P" gives " Q 1 X Y stroke P" letter by letter and
// " quebec one xray yankee stroke papa" in the phonetic alphabet.
namespace SpokenCallsign {

QString letterByLetter(const QString &callsign);

// Letters in either case and digits by their words; a character without a word
// is spoken as itself.
QString phonetic(const QString &callsign);

// The texts that announce a spot, in the order they are spoken.
QStringList announcement(const QString &callsign, bool phonetically);

}
