#include "console/TNCEmulator.h"
#include "console/Talvorek.h"
#include "core/AboutWin.h"
#include "core/Prefs.h"
#include "core/PrefsCodec.h"
#include "core/Startup.h"
#include "platform/Application.h"
#include "platform/CheckBox.h"
#include "platform/PushButton.h"
#include "platform/SerialPorts.h"
#include "platform/SmallFile.h"
#include "platform/TextField.h"
#include "platform/Timer.h"
#include "settings/EditWindow.h"
#include "settings/PreferencesWindow.h"
#include "support/FreshRun.h"
#include "support/PseudoTerminal.h"

#include <QtTest>

using PrefsCodec::Key;

namespace {

// A machine whose one serial port is this line, while this lives.
class OneSerialPort final : public platform::SerialPortList
{
public:
    explicit OneSerialPort(const QString &name) : m_name(name) { platform::setSerialPorts(this); }
    ~OneSerialPort() override { platform::setSerialPorts(nullptr); }
    QStringList names() const override { return {m_name}; }

private:
    QString m_name;
};

QString kindName(PrefsCodec::RecordType type)
{
    switch (type) {
    case PrefsCodec::BooleanRecord:
        return QStringLiteral("Boolean");
    case PrefsCodec::DoubleRecord:
        return QStringLiteral("double");
    case PrefsCodec::IntegerRecord:
        return QStringLiteral("integer");
    case PrefsCodec::SingleRecord:
        return QStringLiteral("single");
    case PrefsCodec::TextRecord:
        return QStringLiteral("text");
    case PrefsCodec::ColourRecord:
        return QStringLiteral("colour");
    }
    return QString();
}

QString describe(const Key &key)
{
    return QStringLiteral("%1 record \"%2\"").arg(kindName(key.type), QString::fromUtf8(key.name));
}

template<typename Value>
void appendKeys(QList<Key> &keys, PrefsCodec::RecordType type, const QList<PrefsCodec::Entry<Value>> &entries)
{
    for (const PrefsCodec::Entry<Value> &entry : entries)
        keys.append({type, entry.name});
}

// Every record of the file, as the name and kind it was written as.
QList<Key> recordKeys(const QByteArray &file)
{
    const PrefsCodec::Entries entries = PrefsCodec::read(file);
    QList<Key> keys;
    appendKeys(keys, PrefsCodec::BooleanRecord, entries.booleans);
    appendKeys(keys, PrefsCodec::DoubleRecord, entries.doubles);
    appendKeys(keys, PrefsCodec::IntegerRecord, entries.integers);
    appendKeys(keys, PrefsCodec::SingleRecord, entries.singles);
    appendKeys(keys, PrefsCodec::TextRecord, entries.texts);
    appendKeys(keys, PrefsCodec::ColourRecord, entries.colours);
    return keys;
}

}

// The names in PrefKeys against what the program itself stores: a setting
// listed under a kind other than the one it is written as, or not listed at
// all, would be the first to go when the file reaches its bound.
class PrefKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyRecordWrittenIsOwned();
    void everyOwnedKeyIsWritten();

private:
    QList<Key> m_written;
};

// One run from a fresh store through every place that stores a setting: the
// start (the update check's switch), the console's opening, the preferences
// dialog's Save with the serial bridge on, the hot-button editor's Save, and
// the quit, which closes every window.
void PrefKeysTest::initTestCase()
{
    PseudoTerminal line;
    QVERIFY(line.isOpen());
    OneSerialPort port(line.name());
    FreshRun run;
    startApplication();
    AboutWin::instance()->Timer2->fire();
    Talvorek *console = Talvorek::instance();
    QVERIFY(console->isVisible());

    console->_EditOstrabelPreferences_Action();
    PreferencesWindow *preferences = PreferencesWindow::instance();
    preferences->Callsign->setText(QStringLiteral("G4ABC"));
    preferences->warncheckbox->setValue(false); // no question holds up the quit
    preferences->SerialCheckbox->setValue(true);
    preferences->SavePushButton->click();
    QVERIFY2(!preferences->isOpen(), "the preferences were not saved");
    const TNCEmulator *bridge = console->findChild<TNCEmulator *>();
    QVERIFY2(bridge && bridge->isOpen(), "the serial bridge did not open");

    console->_EditEditButtons_Action();
    EditWindow *editor = EditWindow::instance();
    editor->PushButton1->click();
    QVERIFY2(!editor->isOpen(), "the hot-button table was not saved");

    QVERIFY(platform::quitApplication());
    const QString file = run.folders.preferences().filePath(QStringLiteral("Ostrabel Preferences"));
    m_written = recordKeys(platform::readSmallFile(file));
}

void PrefKeysTest::everyRecordWrittenIsOwned()
{
    QStringList strays;
    QSet<Key> seen;
    for (const Key &key : std::as_const(m_written)) {
        if (!Prefs::OwnedKeys().contains(key))
            strays << describe(key) + QStringLiteral(" is written but not listed in PrefKeys under its kind");
        else if (seen.contains(key))
            strays << describe(key) + QStringLiteral(" is written more than once");
        seen.insert(key);
    }
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QStringLiteral("; "))));
}

// A listed name the run never writes is one the program no longer keeps, or
// one written somewhere the run above does not go yet.
void PrefKeysTest::everyOwnedKeyIsWritten()
{
    const QSet<Key> written(m_written.cbegin(), m_written.cend());
    QStringList unwritten;
    for (const Key &key : Prefs::OwnedKeys()) {
        if (!written.contains(key))
            unwritten << describe(key);
    }
    unwritten.sort();
    QVERIFY2(unwritten.isEmpty(),
             qPrintable(QStringLiteral("listed in PrefKeys but never written: ") + unwritten.join(QStringLiteral(", "))));
}

QTEST_MAIN(PrefKeysTest)
#include "tst_prefkeys.moc"
