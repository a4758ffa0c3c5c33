#include "core/Prefs.h"

#include "core/PrefKeys.h"
#include "core/PrefsCodec.h"
#include "platform/Desktop.h"
#include "platform/Folders.h"
#include "platform/InputRules.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace Prefs {

namespace {

using PrefsCodec::Entries;
using PrefsCodec::Entry;

struct Store
{
    bool named = false;
    QString fileName;
    // This platform keeps no file type or creator codes; the code is only held.
    QString creatorCode;
    Entries entries;
    // A failure has been reported and the event loop has not run since.
    bool failureReported = false;
};

Store &store()
{
    static Store instance;
    return instance;
}

QString filePath()
{
    return platform::Folders::preferences().filePath(store().fileName);
}

void readIn()
{
    store().entries = {};
    QFile file(filePath());
    if (file.open(QIODevice::ReadOnly))
        store().entries = PrefsCodec::read(file.read(PrefsCodec::kReadBound));
}

// One user action sets several values in a row; its failed writes are
// reported once, and the next action's are reported again.
void reportFailedWrite()
{
    if (store().failureReported)
        return;
    store().failureReported = true;
    platform::desktop().showMessage(QStringLiteral("Warning - Could not save the preferences in ")
                                    + QDir::toNativeSeparators(filePath()));
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { store().failureReported = false; }, Qt::QueuedConnection);
}

// The file is replaced whole and atomically, so a failure part-way leaves the
// previous file in place. A failed write keeps the entries in memory; the
// next set writes them all again.
void writeOut()
{
    const QDir folder = platform::Folders::preferences();
    QSaveFile file(filePath());
    const bool written = folder.mkpath(QStringLiteral(".")) && file.open(QIODevice::WriteOnly)
                      && file.write(PrefsCodec::write(store().entries, OwnedKeys())) >= 0 && file.commit();
    if (!written)
        reportFailedWrite();
}

// Names match byte for byte, case-sensitively; the first match serves, and
// is marked as one the program uses.
template<typename Value>
Entry<Value> *find(QList<Entry<Value>> &list, const QByteArray &name)
{
    for (Entry<Value> &entry : list) {
        if (entry.name == name) {
            entry.asked = true;
            return &entry;
        }
    }
    return nullptr;
}

template<typename Value>
void setValue(QList<Entry<Value>> Entries::*kind, const QString &name, const Value &value, bool flag)
{
    if (!store().named)
        return;
    QList<Entry<Value>> &list = store().entries.*kind;
    const QByteArray key = name.toUtf8();
    if (Entry<Value> *entry = find(list, key)) {
        entry->value = value;
        entry->flag = flag;
    } else {
        list.append({key, value, flag, true});
    }
    writeOut();
}

// An absent name is stored with its default, so the file then holds it.
template<typename Value>
Value getValue(QList<Entry<Value>> Entries::*kind, const QString &name, const Value &defaultValue, bool flag)
{
    if (store().named) {
        if (const Entry<Value> *entry = find(store().entries.*kind, name.toUtf8()))
            return entry->value;
    }
    setValue(kind, name, defaultValue, flag);
    return defaultValue;
}

}

const QSet<PrefsCodec::Key> &OwnedKeys()
{
    static const QSet<PrefsCodec::Key> keys = [] {
        const std::pair<PrefsCodec::RecordType, const QStringList *> kinds[] = {
            {PrefsCodec::BooleanRecord, &PrefKeys::booleans},
            {PrefsCodec::IntegerRecord, &PrefKeys::integers},
            {PrefsCodec::TextRecord, &PrefKeys::texts},
        };
        QSet<PrefsCodec::Key> owned;
        for (const auto &[type, names] : kinds) {
            for (const QString &name : *names)
                owned.insert({type, name.toUtf8()});
        }
        return owned;
    }();
    return keys;
}

void SetName(const QString &fileName, const QString &creatorCode)
{
    if (!store().named) {
        store().named = true;
        store().fileName = fileName;
        store().creatorCode = creatorCode;
    }
    readIn();
}

bool GetBooleanValue(const QString &name, bool defaultValue, bool flag)
{
    return getValue(&Entries::booleans, name, defaultValue, flag);
}

qint32 GetIntegerValue(const QString &name, qint32 defaultValue, bool flag)
{
    return getValue(&Entries::integers, name, defaultValue, flag);
}

// Every text the program keeps stands on one line: a field, a login, a
// command or a list of them. A line break that an earlier build or a hand
// edit left in the file is read as the fields take it, so that no stored
// text sends a second line to the node.
QString GetStringValue(const QString &name, const QString &defaultValue, bool flag)
{
    return platform::joinedLines(QString::fromUtf8(getValue(&Entries::texts, name, defaultValue.toUtf8(), flag)));
}

bool HoldsBooleanValue(const QString &name)
{
    return store().named && find(store().entries.booleans, name.toUtf8());
}

void SetBooleanValue(const QString &name, bool value, bool flag)
{
    setValue(&Entries::booleans, name, value, flag);
}

void SetIntegerValue(const QString &name, qint32 value, bool flag)
{
    setValue(&Entries::integers, name, value, flag);
}

void SetStringValue(const QString &name, const QString &value, bool flag)
{
    setValue(&Entries::texts, name, value.toUtf8(), flag);
}

void Reset()
{
    store() = {};
}

}
