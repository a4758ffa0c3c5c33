#pragma once

#include "core/PrefsCodec.h"

#include <QByteArray>
#include <QSet>
#include <QString>

// The preference store: typed named values kept in memory and mirrored to one
// binary file in the preferences folder, rewritten whole after every set.
// Before SetName has run, gets return their default and sets do nothing.
namespace Prefs {

void SetName(const QString &fileName, const QString &creatorCode);

bool GetBooleanValue(const QString &name, bool defaultValue, bool flag);
qint32 GetIntegerValue(const QString &name, qint32 defaultValue, bool flag);
// A stored line break comes back as a blank, as a text field takes it.
QString GetStringValue(const QString &name, const QString &defaultValue, bool flag);

// Whether the store holds a Boolean of that name; unlike a get, stores nothing.
bool HoldsBooleanValue(const QString &name);

void SetBooleanValue(const QString &name, bool value, bool flag);
void SetIntegerValue(const QString &name, qint32 value, bool flag);
void SetStringValue(const QString &name, const QString &value, bool flag);

// The names PrefKeys lists, each in the kind it lists it under: the keys the
// file keeps first at its bound.
const QSet<PrefsCodec::Key> &OwnedKeys();

// The scrambling of flagged names and texts: one byte for one byte.
QByteArray Encode(const QByteArray &plain);
QByteArray Decode(const QByteArray &scrambled);

// Forgets the name and every entry; for tests that start the application anew.
void Reset();

}
