/*
 * Tests PreferencesForm and ClusterListEdit as plain functions, with no widgets. It checks which
 * texts saveRefusal turns away and how correctedForSave trims and clamps. It checks which serial
 * port row a stored name maps to, how a cluster list row becomes a node, and how appendLine adds a
 * line to the list file. The cluster tests fill the shared gCluster lists first, because
 * ClusterListEdit reads from them. The file tests work inside a QTemporaryDir that is removed when
 * each test ends.
 */
#include "core/Globals.h"
#include "settings/ClusterListEdit.h"
#include "settings/PreferencesForm.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A form that passes every check; each test changes only the fields it studies, so only that
// change decides the outcome.
PreferencesForm filledForm()
{
    PreferencesForm form;
    form.callsign = QStringLiteral("G4ABC");
    form.address = QStringLiteral("dx.example.org");
    form.port = QStringLiteral("23");
    form.timeout = QStringLiteral("10");
    return form;
}

// Gives an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// The preferences dialog's rules, without the dialog: Save's refusal and
// corrections, the serial port it shows, and the cluster list's rows, choice
// and added lines.
class PreferencesFormTest : public QObject
{
    Q_OBJECT
private slots:
    void saveRefusesAnEmptyRequiredField_data()
    {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("refused");

        QTest::newRow("all filled") << "G4ABC" << "dx.example.org" << "23" << false;
        QTest::newRow("no callsign") << "" << "dx.example.org" << "23" << true;
        QTest::newRow("no address") << "G4ABC" << "" << "23" << true;
        QTest::newRow("no port") << "G4ABC" << "dx.example.org" << "" << true;
        // Only a truly empty field is refused: blanks are not trimmed for this check, and port 0
        // passes.
        QTest::newRow("blanks count as filled") << " " << " " << "23" << false;
        QTest::newRow("port 0") << "G4ABC" << "dx.example.org" << "0" << false;
    }

    void saveRefusesAnEmptyRequiredField()
    {
        QFETCH(QString, callsign);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(bool, refused);
        PreferencesForm form = filledForm();
        form.callsign = callsign;
        form.address = address;
        form.port = port;

        // An empty refusal lets Save go ahead; any missing field gives the same single message.
        QCOMPARE(form.saveRefusal(), refused ? QStringLiteral("Callsign, Address and Port required") : QString());
    }

    // What the preference file would not give back as it was.
    void saveRefusesWhatTheStoreCannotHold_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        const QString lineBreak = QStringLiteral("A field cannot hold a line break. Please remove it and save again.");
        const QString tooLong = QStringLiteral(
            "A field is too long to be stored (at most 32767 bytes). Please shorten it and save again.");
        const QString portTooHigh = QStringLiteral("The port number cannot be above 32767");

        // The port must lie between 0 and 32767, the range of a 16-bit signed integer. Even 400
        // nines are reported as too high instead of wrapping to another value.
        QTest::newRow("port 32767") << "port" << "32767" << "";
        QTest::newRow("port 32768") << "port" << "32768" << portTooHigh;
        QTest::newRow("port 41112") << "port" << "41112" << portTooHigh;
        QTest::newRow("port of 400 digits") << "port" << QString(400, u'9') << portTooHigh;
        // As an earlier build stored 41112.
        QTest::newRow("port -24424") << "port" << "-24424" << "The port number cannot be below 0";
        QTest::newRow("port -1") << "port" << "-1" << "The port number cannot be below 0";
        // A CR, an LF or both, anywhere in a field, are refused alike.
        QTest::newRow("CR LF in the callsign") << "callsign" << "G4A\r\nBYE" << lineBreak;
        QTest::newRow("LF in the info") << "info" << "Big\nnode" << lineBreak;
        QTest::newRow("CR in the locator") << "locator" << "IO91\r" << lineBreak;
        // The limit counts UTF-8 bytes: 32767 ASCII letters are 32767 bytes and pass, and one more
        // is refused.
        QTest::newRow("info of 32767 bytes") << "info" << QString(32767, u'a') << "";
        QTest::newRow("info of 32768 bytes") << "info" << QString(32768, u'a') << tooLong;
        // Each é takes two UTF-8 bytes, so 16384 of them make 32768 bytes and are refused, though
        // the text is only 16384 characters long.
        QTest::newRow("address over 32767 UTF-8 bytes") << "address" << QString(16384, u'\u00E9') << tooLong;
    }

    void saveRefusesWhatTheStoreCannotHold()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        PreferencesForm form = filledForm();
        // Picks the field named in the data as a pointer to member; any other name falls through
        // to address.
        QString PreferencesForm::*const member = field == "port"       ? &PreferencesForm::port
                                               : field == "callsign" ? &PreferencesForm::callsign
                                               : field == "info"     ? &PreferencesForm::info
                                               : field == "locator"  ? &PreferencesForm::locator
                                                                     : &PreferencesForm::address;
        form.*member = text;

        QCOMPARE(form.saveRefusal(), refusal);
    }

    void saveCorrectsTheTimeOut_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");

        // Time-outs outside 5 to 60 become 5, and so do 0 and empty. An accepted value keeps its
        // text, so "07" is not rewritten as "7".
        QTest::newRow("4") << "4" << "5";
        QTest::newRow("5") << "5" << "5";
        QTest::newRow("07") << "07" << "07";
        QTest::newRow("60") << "60" << "60";
        QTest::newRow("61") << "61" << "5";
        QTest::newRow("99") << "99" << "5";
        QTest::newRow("0") << "0" << "5";
        QTest::newRow("empty") << "" << "5";
    }

    void saveCorrectsTheTimeOut()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        PreferencesForm form = filledForm();
        form.timeout = typed;

        QCOMPARE(form.correctedForSave().timeout, kept);
    }

    void saveTrimsOnlyCallsignAndAddress()
    {
        PreferencesForm form = filledForm();
        // Only callsign and address lose their surrounding white space, tab included; locator and
        // info come back exactly as typed.
        form.callsign = QStringLiteral("  G4ABC \t");
        form.address = QStringLiteral(" dx.example.org ");
        form.port = QStringLiteral("23");
        form.locator = QStringLiteral("IO9");
        form.info = QStringLiteral(" Somewhere ");

        const PreferencesForm saved = form.correctedForSave();

        QCOMPARE(saved.callsign, QStringLiteral("G4ABC"));
        QCOMPARE(saved.address, QStringLiteral("dx.example.org"));
        QCOMPARE(saved.locator, form.locator);
        QCOMPARE(saved.info, form.info);
    }

    void serialRowIsTheFirstPortOfTheStoredName_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("row");

        const QStringList abc{"A", "B", "C"};
        // The row is the first exact, case-sensitive match. With nothing stored the first port is
        // chosen; a stored name not in the list, or an empty list, gives -1.
        QTest::newRow("named") << abc << "B" << 1;
        QTest::newRow("no name stored") << abc << "" << 0;
        QTest::newRow("port gone: no row") << abc << "Z" << -1;
        QTest::newRow("two of that name") << QStringList{"A", "B", "B"} << "B" << 1;
        QTest::newRow("letter case counts") << abc << "b" << -1;
        QTest::newRow("no port") << QStringList() << "B" << -1;
    }

    void serialRowIsTheFirstPortOfTheStoredName()
    {
        QFETCH(QStringList, ports);
        QFETCH(QString, stored);
        QFETCH(int, row);

        QCOMPARE(serialPortRow(ports, stored), row);
    }

    void choosingARowGivesItsNode_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("info");
        QTest::addColumn<int>("type"); // 1 AR, 0 DX, -1 neither

        // Row 0 is the title row and never a node; rows out of range reach choice with the empty
        // text QStringList::value returns.
        QTest::newRow("title row") << 0 << false << "" << "" << "" << -1;
        QTest::newRow("no row") << -1 << false << "" << "" << "" << -1;
        QTest::newRow("past the list") << 6 << false << "" << "" << "" << -1;
        QTest::newRow("DX node") << 1 << true << "dx.example.org" << "8000" << "Spider node" << 0;
        QTest::newRow("AR node") << 2 << true << "ar.example.org" << "23" << "AR node" << 1;
        // "AR " with a trailing blank is neither type: only an exact AR or DX sets arCluster.
        QTest::newRow("type AR and a blank") << 3 << true << "odd.example.org" << "23" << "Odd" << -1;
        // The address is the row text up to its first blank: "two words " gives "two" and "  Lead"
        // gives "". Info is the node's name entry, not the rest of the row text.
        QTest::newRow("blank in the address") << 4 << true << "two" << "23" << "" << 1;
        QTest::newRow("address starts with a blank") << 5 << true << "" << "23" << "Lead" << 0;
    }

    void choosingARowGivesItsNode()
    {
        QFETCH(int, row);
        QFETCH(bool, chosen);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, info);
        QFETCH(int, type);
        // Entry 0 of each shared list lines up with the title row, so a list index equals its
        // pop-up row.
        gClusterAddress = QStringList{"", "dx.example.org", "ar.example.org", "odd.example.org", "two words", " lead"};
        gClusterport = QStringList{"", "8000", "23", "23", "23", "23"};
        gClusterType = QStringList{"", "DX", "AR", "AR ", "AR", "DX"};
        gClusterName = QStringList{"", "Spider node", "AR node", "Odd", "", "Lead"};
        const QStringList rows = QStringList{ClusterListEdit::titleRow} + ClusterListEdit::nodeRows();

        const auto node = ClusterListEdit::choice(row, rows.value(row));

        QCOMPARE(bool(node), chosen);
        if (!node)
            return;
        QCOMPARE(node->address, address);
        QCOMPARE(node->port, port);
        QCOMPARE(node->info, info);
        // arCluster is unset when the type is neither, and -1 then takes its place in the
        // comparison.
        QCOMPARE(node->arCluster ? int(*node->arCluster) : -1, type);
    }

    void nodeRowsAreAddressBlankName()
    {
        gClusterAddress = QStringList{"", "a.example", "b.example"};
        gClusterName = QStringList{"", "A", ""};

        // Entry 0 is skipped, and the blank between address and name stays even when the name is
        // empty.
        QCOMPARE(ClusterListEdit::nodeRows(), (QStringList{"a.example A", "b.example "}));
    }

    void aFieldMayNotSplitItsLine_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("fits");

        // A comma, CR or LF would cut the line into extra fields or lines; blanks and empty text
        // are allowed.
        QTest::newRow("comma") << "NC7J DX-Spider, Idaho" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blanks") << " a b " << true;
        QTest::newRow("CR") << "a\rb" << false;
        QTest::newRow("LF") << "a\nb" << false;
        QTest::newRow("no comma") << "NC7J DX-Spider" << true;
    }

    void aFieldMayNotSplitItsLine()
    {
        QFETCH(QString, field);
        QFETCH(bool, fits);

        QCOMPARE(ClusterListEdit::fitsOneField(field), fits);
    }

    void appendingEndsTheLastLineFirst_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // The added line is UTF-8, with ö as C3 B6, and ends in a lone CR.
        const QByteArray added = "new.example,7300,DX,G\xC3\xB6sta\r";
        QTest::newRow("ends in CR") << QByteArray("a,23,AR,A\r") << "a,23,AR,A\r" + added;
        QTest::newRow("ends in CR LF") << QByteArray("a,23,AR,A\r\n") << "a,23,AR,A\r\n" + added;
        QTest::newRow("ends in LF") << QByteArray("a,23,AR,A\n") << "a,23,AR,A\n" + added;
        // An unended last line gets a CR before the new line so the two stay apart; an empty file
        // gets no leading CR.
        QTest::newRow("no line end") << QByteArray("a,23,AR,A") << "a,23,AR,A\r" + added;
        QTest::newRow("empty file") << QByteArray() << added;
    }

    void appendingEndsTheLastLineFirst()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir folder;
        const QString path = folder.filePath("clusters.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();

        // false selects the DX type, as the expected line shows.
        const QString line = ClusterListEdit::line("new.example", "7300", false, QStringLiteral("Gösta"));

        QCOMPARE(ClusterListEdit::appendLine(path, line), ClusterListEdit::Append::Done);
        QCOMPARE(readFile(path), after);
    }

    void appendingToAMissingFileCreatesNone()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("clusters.txt");

        // appendLine only adds to an existing file; it reports Missing instead of creating one.
        QCOMPARE(ClusterListEdit::appendLine(path, "a,23,AR,A"), ClusterListEdit::Append::Missing);
        QVERIFY(!QFile::exists(path));
    }

    void aFileThatCannotBeWrittenFails()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("clusters.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a,23,AR,A\r");
        file.close();
        // Makes the file read-only for its owner. If it still opens for writing, as for a user
        // allowed to write any file, failure cannot be shown and the test is skipped.
        QVERIFY(file.setPermissions(QFile::ReadOwner));
        if (file.open(QIODevice::ReadWrite))
            QSKIP("this user may write any file");

        QCOMPARE(ClusterListEdit::appendLine(path, "b,23,DX,B"), ClusterListEdit::Append::Failed);
        // A failed append leaves the file byte for byte as it was.
        QCOMPARE(readFile(path), QByteArray("a,23,AR,A\r"));
    }
};

QTEST_GUILESS_MAIN(PreferencesFormTest)
#include "tst_preferences_form.moc"
