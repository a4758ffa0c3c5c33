/*
 * Tests the window that edits the console's hot-button table: four columns of per-button texts,
 * with ten entries in each column of the built-in table. Each test starts from a fresh run whose
 * stored Title and DXCommand replace a few entries, so the current table is the built-in one with
 * three fields changed. Edits are typed into fields, a button is clicked, and the result is
 * checked in four places: the fields, the stored preferences, HotButtonTable::current(), and the
 * console's captions and help tags. The preference file's raw bytes are compared before and after,
 * to show that a refused, cancelled or defaults-only action writes nothing.
 */
#include "console/HotButtonTable.h"
#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/Prefs.h"
#include "platform/PushButton.h"
#include "settings/EditWindow.h"
#include "support/ConsoleProbe.h"
#include "support/FreshRun.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest>

#include <memory>

using HotButtonTable::Columns;

namespace {

// The built-in table, column by column in the order titles, AR-Cluster commands, DX-Spider
// commands, help texts. The ninth AR command is an empty entry.
const Columns kBuiltIn = {
    QStringList{"ALL", "HF", "6m", "2m", "70cm", "VHF", "UHF", "SHF", "WCY", "WWV"},
    QStringList{"SH/DX/10", "SH/DX/10 1800-29700", "SH/DX/10 50", "SH/DX/10 144", "SH/DX/10 432",
                "SH/DX/10 50000-222000", "SH/DX/10 430000-1325000", "SH/DX/10 1240000-10500000", "", "SH/WWV/5"},
    QStringList{"SH/DX", "SH/DX ON HF", "SH/DX ON 6m", "SH/DX ON 2m", "SH/DX ON 70cm", "SH/DX ON VHF",
                "SH/DX ON UHF", "SH/DX ON SHF", "SH/WCY", "SH/WWV"},
    QStringList{"Get last 10 DX spots", "Get last 10 HF spots", "Get last 10 6m spots", "Get last 10 2m spots",
                "Get last 10 70cm spots", "Get last 10 VHF spots", "Get last 10 UHF spots", "Get last 10 SHF spots",
                "Get last 10 DK0WCY reports", "Get last 5 WWV reports"},
};

// Preference keys in the same column order as Columns. As the save rows show, each stored value is
// the column's entries with a comma after every one, the last included.
const char *const kKeys[HotButtonTable::kColumnCount] = {"Title", "ARCommand", "DXCommand", "Helptext"};

// One field typed into: column, index and the text that replaces it.
struct Edit
{
    int column;
    int index;
    QString text;
};
using Edits = QList<Edit>;

// Returns a copy of the table with the edits applied in order, so a later edit of the same field
// wins. It builds the expected table for most checks.
Columns edited(Columns table, const Edits &edits)
{
    for (const Edit &edit : edits)
        table[edit.column][edit.index] = edit.text;
    return table;
}

// selectAll followed by insert replaces a field's whole text the way typing over a selection does,
// rather than setting it directly.
void type(EditWindow &editor, const Edits &edits)
{
    for (const Edit &edit : edits) {
        QLineEdit *field = editor.column(edit.column)[edit.index];
        field->selectAll();
        field->insert(edit.text); // as typed over the selection
    }
}

// Reads every field back into a table of the same shape, column by column, so it can be compared
// with an expected Columns.
Columns shownBy(const EditWindow &editor)
{
    Columns table;
    for (int c = 0; c < HotButtonTable::kColumnCount; ++c) {
        for (int i = 0; i < kHotButtonCount; ++i)
            table[c] << editor.column(c)[i]->text();
    }
    return table;
}

}

Q_DECLARE_METATYPE(Edits)

class EditWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a new FreshRun, and the store is opened before any value is set in it.
        m_run = std::make_unique<FreshRun>();
        FreshRun::openStore();
        Prefs::SetStringValue("Callsign", "G4XYZ", false);
        // Stored columns are comma-separated, and an empty entry keeps the built-in one. So
        // "DX,,QRV," replaces titles 0 and 2 only, and ",SH/DX 20," replaces DX command 1. m_table
        // records exactly those three changes.
        Prefs::SetStringValue("Title", "DX,,QRV,", false);
        Prefs::SetStringValue("DXCommand", ",SH/DX 20,", false);
        // Taken after the preferences are set, so the console's captions come from this run's
        // table.
        m_console = Talvorek::instance();
        m_table = edited(kBuiltIn, {{0, 0, "DX"}, {0, 2, "QRV"}, {2, 1, "SH/DX 20"}});
    }

    // Resetting the run ends this test's state before the next init builds a new one.
    void cleanup() { m_run.reset(); }

    void opensWithTheTableAndKeepsUnsavedEditsWhileOpen()
    {
        // Loading has already merged the stored entries into the built-in table, and the window
        // opens showing that merged table.
        QCOMPARE(HotButtonTable::current(), m_table);
        EditWindow *editor = EditWindow::instance();
        QCOMPARE(shownBy(*editor), m_table);

        type(*editor, {{3, 9, "changed"}});
        // While the window is open, instance() returns the same window, and the typed help text is
        // still there although nothing was saved.
        QCOMPARE(EditWindow::instance(), editor);
        QCOMPARE(editor->Helptext[9]->text(), QStringLiteral("changed"));
    }

    // A key typed at once goes into a field, and each field shows the start
    // of its text.
    void opensWithTheFocusInTheFirstTitleShowingTheStartOfEachText()
    {
        EditWindow *editor = EditWindow::instance();
        editor->show();
        editor->activateWindow();
        // Focus is checked only once the window is active, because before that focusWidget need
        // not be inside it.
        QVERIFY(QTest::qWaitForWindowActive(editor));

        QCOMPARE(QApplication::focusWidget(), editor->Titlefield[0]);
        for (int c = 0; c < HotButtonTable::kColumnCount; ++c) {
            for (int i = 0; i < kHotButtonCount; ++i)
                QCOMPARE(editor->column(c)[i]->cursorPosition(), 0);
        }
        // A space typed at once lands before "DX" in the first title. This shows both that the
        // first title has focus and that its cursor is at the start.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(editor->isOpen());
        QCOMPARE(editor->Titlefield[0]->text(), QStringLiteral(" DX"));
    }

    // The fields show no label of their own: a screen reader names each by
    // the row and the column it stands in.
    void eachFieldIsNamedByItsRowAndColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");

        QTest::newRow("first title") << 0 << 0 << "Button 1 Title";
        QTest::newRow("an AR-Cluster command") << 1 << 9 << "Button 10 AR-Cluster command";
        QTest::newRow("a DX-Spider command") << 2 << 4 << "Button 5 DX-Spider command";
        QTest::newRow("a help text") << 3 << 8 << "Button 9 Help text";
    }

    void eachFieldIsNamedByItsRowAndColumn()
    {
        QFETCH(int, column);
        QFETCH(int, index);
        QFETCH(QString, name);
        EditWindow *editor = EditWindow::instance();
        // The accessible name joins the one-based button number with the column's name. For
        // example, column 1 and index 9 give "Button 10 AR-Cluster command".
        QCOMPARE(QAccessible::queryAccessibleInterface(editor->column(column)[index])->text(QAccessible::Name), name);
    }

    void defaultsShowTheBuiltInTableAndStoreNothing()
    {
        EditWindow *editor = EditWindow::instance();
        // An unsaved edit comes first, so the test sees Defaults replace typed text too.
        type(*editor, {{1, 8, "SH/WCY/5"}});
        const QByteArray before = preferenceFile();

        // PushButton3 is Defaults. It refills every field with kBuiltIn but leaves the window
        // open, and the current table, the file bytes and the console captions all keep the loaded
        // values.
        editor->PushButton3->click();

        QCOMPARE(shownBy(*editor), kBuiltIn);
        QVERIFY(editor->isOpen());
        QCOMPARE(HotButtonTable::current(), m_table);
        QCOMPARE(preferenceFile(), before);
        QCOMPARE(hotButtonCaptions(*m_console), m_table[HotButtonTable::Titles]);
    }

    void saveStoresTheFourColumnsAndRelabelsTheConsole_data()
    {
        QTest::addColumn<bool>("defaults");
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<QStringList>("stored"); // Title, ARCommand, DXCommand, Helptext

        // With no edits, Save writes the loaded table back. Each entry is followed by a comma, and
        // the empty ninth AR command is kept as an empty entry between two commas.
        QTest::newRow("unchanged") << false << Edits{}
                                   << QStringList{"DX,HF,QRV,2m,70cm,VHF,UHF,SHF,WCY,WWV,",
                                                  "SH/DX/10,SH/DX/10 1800-29700,SH/DX/10 50,SH/DX/10 144,"
                                                  "SH/DX/10 432,SH/DX/10 50000-222000,SH/DX/10 430000-1325000,"
                                                  "SH/DX/10 1240000-10500000,,SH/WWV/5,",
                                                  "SH/DX,SH/DX 20,SH/DX ON 6m,SH/DX ON 2m,SH/DX ON 70cm,"
                                                  "SH/DX ON VHF,SH/DX ON UHF,SH/DX ON SHF,SH/WCY,SH/WWV,",
                                                  "Get last 10 DX spots,Get last 10 HF spots,Get last 10 6m spots,"
                                                  "Get last 10 2m spots,Get last 10 70cm spots,Get last 10 VHF spots,"
                                                  "Get last 10 UHF spots,Get last 10 SHF spots,"
                                                  "Get last 10 DK0WCY reports,Get last 5 WWV reports,"};
        // Defaults first, then edits. The emptied second title is stored as an empty entry, and a
        // help text with a non-ASCII letter and markup is stored exactly as typed.
        QTest::newRow("defaults, then one title emptied and one help text typed")
            << true << Edits{{0, 1, ""}, {3, 0, u"Spots \u00E9 <b>"_qs}}
            << QStringList{"ALL,,6m,2m,70cm,VHF,UHF,SHF,WCY,WWV,",
                           "SH/DX/10,SH/DX/10 1800-29700,SH/DX/10 50,SH/DX/10 144,SH/DX/10 432,"
                           "SH/DX/10 50000-222000,SH/DX/10 430000-1325000,SH/DX/10 1240000-10500000,,SH/WWV/5,",
                           "SH/DX,SH/DX ON HF,SH/DX ON 6m,SH/DX ON 2m,SH/DX ON 70cm,SH/DX ON VHF,SH/DX ON UHF,"
                           "SH/DX ON SHF,SH/WCY,SH/WWV,",
                           u"Spots \u00E9 <b>,Get last 10 HF spots,Get last 10 6m spots,Get last 10 2m spots,"
                           "Get last 10 70cm spots,Get last 10 VHF spots,Get last 10 UHF spots,"
                           "Get last 10 SHF spots,Get last 10 DK0WCY reports,Get last 5 WWV reports,"_qs};
    }

    void saveStoresTheFourColumnsAndRelabelsTheConsole()
    {
        QFETCH(bool, defaults);
        QFETCH(Edits, edits);
        QFETCH(QStringList, stored);
        // A QPointer, because Save may close and delete the window. The final check accepts a
        // window that is either deleted or closed.
        QPointer<EditWindow> editor = EditWindow::instance();
        if (defaults)
            editor->PushButton3->click();
        type(*editor, edits);
        // After Defaults the edits apply to kBuiltIn, otherwise to the loaded table.
        const Columns expected = edited(defaults ? kBuiltIn : m_table, edits);

        // PushButton1 is Save.
        editor->PushButton1->click();

        for (int c = 0; c < HotButtonTable::kColumnCount; ++c)
            QCOMPARE(Prefs::GetStringValue(kKeys[c], "absent", false), stored.at(c));
        QCOMPARE(HotButtonTable::current(), expected);
        QCOMPARE(hotButtonCaptions(*m_console), expected[HotButtonTable::Titles]);
        QCOMPARE(hotButtonHelpTags(*m_console), expected[HotButtonTable::Helptexts]);
        QVERIFY(!editor || !editor->isOpen());
        // A successful save raises no message on the desktop.
        QVERIFY(m_run->desktop.messages.isEmpty());
    }

    void cancelChangesNothing()
    {
        QPointer<EditWindow> editor = EditWindow::instance();
        type(*editor, {{0, 0, "NEW"}});
        const QByteArray before = preferenceFile();

        // PushButton2 is Cancel.
        editor->PushButton2->click();

        QVERIFY(!editor || !editor->isOpen());
        QCOMPARE(preferenceFile(), before);
        QCOMPARE(HotButtonTable::current(), m_table);
        QCOMPARE(hotButtonCaptions(*m_console), m_table[HotButtonTable::Titles]);
        // After Cancel, the window from instance() shows the loaded "DX", not the typed "NEW".
        QCOMPARE(EditWindow::instance()->Titlefield[0]->text(), QStringLiteral("DX"));
    }

    // Stored unquoted, such a text would come back changed at the next start:
    // a comma shifts every later entry, an over-long column is cut.
    void aTextStoringWouldChangeIsRefusedAndNothingIsLost_data()
    {
        QTest::addColumn<Edits>("edits");
        QTest::addColumn<QString>("message");
        const QString comma = QStringLiteral(
            "A button's title, command or help text cannot contain a comma. Please remove it and save again.");

        QTest::newRow("comma in a title") << Edits{{0, 4, "70,cm"}} << comma;
        QTest::newRow("comma in an AR command") << Edits{{1, 8, "SH/WCY,5"}} << comma;
        QTest::newRow("comma in a DX command") << Edits{{2, 0, ","}} << comma;
        QTest::newRow("comma in a help text, among other edits")
            << Edits{{0, 1, "X"}, {3, 9, "Get last 5 WWV, A and K reports"}} << comma;
        // One help text of 32,760 characters, together with the other entries and their commas,
        // makes a column too long for the preference file.
        QTest::newRow("a column too long for the preference file")
            << Edits{{3, 2, QString(32760, QLatin1Char('x'))}}
            << QStringLiteral("The button texts are too long to be stored. Please shorten them and save again.");
    }

    void aTextStoringWouldChangeIsRefusedAndNothingIsLost()
    {
        QFETCH(Edits, edits);
        QFETCH(QString, message);
        EditWindow *editor = EditWindow::instance();
        for (const Edit &edit : edits)
            editor->column(edit.column)[edit.index]->setText(edit.text);
        const QByteArray before = preferenceFile();

        editor->PushButton1->click();

        // Exactly one message with the expected text. The window stays open and still shows every
        // edit, so nothing typed is lost.
        QCOMPARE(m_run->desktop.messages, QStringList{message});
        QVERIFY(editor->isOpen());
        QCOMPARE(shownBy(*editor), edited(m_table, edits));
        QCOMPARE(preferenceFile(), before);
        QCOMPARE(HotButtonTable::current(), m_table);
        QCOMPARE(hotButtonCaptions(*m_console), m_table[HotButtonTable::Titles]);
    }

    // A field holds one line, but a table can come from elsewhere: a command
    // with a line break would send two.
    void aLineBreakIsNeverStored()
    {
        const QByteArray before = preferenceFile();
        // The break is put into a table passed straight to save, without going through the window.
        const Columns withBreak = edited(m_table, {{1, 2, "SH/DX/10 50\r\nBYE"}});

        // save reports what kind of flaw it found and the column and index of the offending entry,
        // and it writes nothing in that case.
        const HotButtonTable::Flaw flaw = HotButtonTable::save(withBreak);

        QCOMPARE(flaw.kind, HotButtonTable::Flaw::LineBreak);
        QCOMPARE(flaw.column, 1);
        QCOMPARE(flaw.index, 2);
        QCOMPARE(preferenceFile(), before);
        QCOMPARE(HotButtonTable::current(), m_table);
    }

    // What Save stores, the next start reads back: every entry but an empty
    // one, for which the built-in entry returns.
    void theNextStartLoadsWhatWasSaved()
    {
        const Columns saved = edited(kBuiltIn, {{0, 3, "Two"}, {1, 8, "SH/WCY/3"}, {3, 5, ""}});
        // Flaw::None means the table was accepted and stored.
        QCOMPARE(HotButtonTable::save(saved).kind, HotButtonTable::Flaw::None);

        // resetGlobals and then load read the table again, as a new start would.
        resetGlobals();
        HotButtonTable::load();

        // The help text emptied for button 6 comes back as the built-in "Get last 10 VHF spots",
        // while the other two edits survive.
        QCOMPARE(HotButtonTable::current(), edited(saved, {{3, 5, "Get last 10 VHF spots"}}));
    }

private:
    QByteArray preferenceFile() const
    {
        // The preference file of this run. A file that cannot be opened reads as empty bytes, so
        // before and after still compare equal.
        QFile file(m_run->folders.preferences().filePath(QStringLiteral("Ostrabel Preferences")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<FreshRun> m_run;
    Talvorek *m_console = nullptr;
    Columns m_table;
};

QTEST_MAIN(EditWindowTest)
#include "tst_editwindow.moc"
