/*
 * Checks platform::TextEditing's applies and run for the Edit menu items EditUndo, EditCut,
 * EditCopy, EditPaste and EditClear, on QLineEdit and QPlainTextEdit widgets, both editable and
 * read-only. Helpers in the anonymous namespace build a widget holding kText plus a typed "!", so
 * there is an edit to undo. Other helpers set the selection and seed the clipboard. Each data row
 * states whether the item applies and what text and clipboard remain after run. A further test
 * checks that after Escape closes a menu, TextEditing::target still names the field that had focus
 * before the menu bar took it.
 */
#include "platform/TextEditing.h"
#include "platform/TextField.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

namespace {

// Field builds a QLineEdit and Area a QPlainTextEdit; the helpers below tell them apart with
// qobject_cast.
enum class Kind { Field, Area };
// What the clipboard holds before the item runs.
enum class Offer { Text, Nothing, Picture };

const QString kText = QStringLiteral("DX de K1ABC");
const QString kClipboard = QStringLiteral("W1AW");

// A text widget holding kText, with "!" typed at its end (something to undo).
std::unique_ptr<QWidget> textWidget(Kind kind, bool readOnly)
{
    if (kind == Kind::Field) {
        auto line = std::make_unique<QLineEdit>(kText);
        // end(false) moves the cursor to the end without selecting, so the "!" is appended and
        // becomes the edit that Undo takes back.
        line->end(false);
        line->insert(QStringLiteral("!"));
        // Read-only is set after the insert, so read-only rows also start from "DX de K1ABC!".
        line->setReadOnly(readOnly);
        return line;
    }
    auto area = std::make_unique<QPlainTextEdit>(kText);
    area->moveCursor(QTextCursor::End);
    area->insertPlainText(QStringLiteral("!"));
    area->setReadOnly(readOnly);
    return area;
}

// Selects `length` characters from `start`; a length of 0 leaves only the
// insertion point there.
void select(QWidget *widget, int start, int length)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        line->setSelection(start, length);
        return;
    }
    auto *area = qobject_cast<QPlainTextEdit *>(widget);
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(start);
    // KeepAnchor keeps the anchor at start, so the selection spans start to start + length, and a
    // length of 0 selects nothing.
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
}

void offer(Offer offered)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    switch (offered) {
    case Offer::Text:
        clipboard->setText(kClipboard);
        break;
    case Offer::Nothing:
        clipboard->clear();
        break;
    case Offer::Picture:
        // A 4x4 image gives the clipboard non-text content; the paste rows expect its text to read
        // as an empty QString afterwards.
        clipboard->setImage(QImage(4, 4, QImage::Format_RGB32));
        break;
    }
}

QString textOf(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    // The helpers are only given widgets from textWidget, so anything that is not a QLineEdit is a
    // QPlainTextEdit here.
    return qobject_cast<const QPlainTextEdit *>(widget)->toPlainText();
}

}

// Registering the enums lets QTest::addColumn and QFETCH carry Kind and Offer values.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Offer)

class TextEditingTest : public QObject
{
    Q_OBJECT
private slots:
    void anItemActsOnlyWhereItApplies_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<Offer>("offered");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");

        const QString typed = kText + QLatin1Char('!');
        for (const Kind kind : {Kind::Field, Kind::Area}) {
            const QByteArray name = kind == Kind::Field ? "field: " : "area: ";
            // Each row name is prefixed with the widget kind, so names stay unique across both
            // passes of the loop.
            const auto row = [&name](const char *what) -> QTestData & { return QTest::newRow((name + what).constData()); };
            // Undo takes back the typed "!", which restores kText and leaves the clipboard
            // untouched.
            row("Undo") << kind << false << 0 << 0 << Offer::Text << "EditUndo" << true << kText << kClipboard;
            // Cutting 0..3 removes "DX " from "DX de K1ABC!", leaving "de K1ABC!" and putting "DX
            // " on the clipboard.
            row("Cut") << kind << false << 0 << 3 << Offer::Text << "EditCut" << true << "de K1ABC!" << "DX ";
            row("Cut without a selection")
                << kind << false << 0 << 0 << Offer::Text << "EditCut" << false << typed << kClipboard;
            row("Copy") << kind << false << 6 << 5 << Offer::Text << "EditCopy" << true << typed << "K1ABC";
            row("Copy without a selection")
                << kind << false << 6 << 0 << Offer::Text << "EditCopy" << false << typed << kClipboard;
            // Six characters from 6 cover "K1ABC!", so pasting "W1AW" over them gives "DX de
            // W1AW".
            row("Paste over the selection")
                << kind << false << 6 << 6 << Offer::Text << "EditPaste" << true << "DX de W1AW" << kClipboard;
            row("Paste with nothing on the clipboard")
                << kind << false << 6 << 6 << Offer::Nothing << "EditPaste" << false << typed << QString();
            row("Paste with a picture on the clipboard")
                << kind << false << 6 << 6 << Offer::Picture << "EditPaste" << false << typed << QString();
            // Characters 2..4 are " de", so Clear leaves "DX K1ABC!".
            row("Clear") << kind << false << 2 << 3 << Offer::Text << "EditClear" << true << "DX K1ABC!" << kClipboard;
            // With no selection Clear does not apply, so the character after the cursor is kept
            // rather than deleted.
            row("Clear without a selection keeps the next character")
                << kind << false << 0 << 0 << Offer::Text << "EditClear" << false << typed << kClipboard;
            row("read-only: Undo")
                << kind << true << 0 << 0 << Offer::Text << "EditUndo" << false << typed << kClipboard;
            row("read-only: Cut")
                << kind << true << 0 << 12 << Offer::Text << "EditCut" << false << typed << kClipboard;
            // Copy is the only item expected to apply read-only; 0..12 copies the whole typed
            // text.
            row("read-only: Copy") << kind << true << 0 << 12 << Offer::Text << "EditCopy" << true << typed << typed;
            row("read-only: Paste")
                << kind << true << 0 << 12 << Offer::Text << "EditPaste" << false << typed << kClipboard;
            row("read-only: Clear")
                << kind << true << 0 << 12 << Offer::Text << "EditClear" << false << typed << kClipboard;
        }
    }

    void anItemActsOnlyWhereItApplies()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, readOnly);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(Offer, offered);
        QFETCH(QString, item);
        QFETCH(bool, applies);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        offer(offered);
        const std::unique_ptr<QWidget> widget = textWidget(kind, readOnly);
        select(widget.get(), start, length);

        // applies is checked before run, and run must return the same answer, so each row ties the
        // prediction to what run actually does.
        QCOMPARE(platform::TextEditing::applies(widget.get(), item), applies);
        QCOMPARE(platform::TextEditing::run(widget.get(), item), applies);
        QCOMPARE(textOf(widget.get()), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // Escape closes a menu and leaves the keyboard focus in Qt's menu bar:
    // the items still act on the field the user was in, selection and all.
    void afterEscapeTheItemsFollowTheFieldTheMenuBarTookTheFocusFrom()
    {
        QMainWindow window;
        // setCentralWidget gives the window ownership of the field.
        auto *field = new platform::TextField;
        window.setCentralWidget(field);
        QMenu *edit = window.menuBar()->addMenu(QStringLiteral("Edit"));
        edit->addAction(QStringLiteral("Copy"));
        // followFocus is called before the field takes focus; target() later relies on this to
        // report the field.
        platform::TextEditing::followFocus();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setText(QStringLiteral("sh/dx 50"));
        field->setFocus();
        field->selectAll();

        // The menu is opened through the menu bar's active action, so Escape leaves focus on the
        // menu bar itself, as the first check confirms.
        window.menuBar()->setActiveAction(edit->menuAction());
        QVERIFY(QTest::qWaitFor([edit] { return edit->isVisible(); }));
        QTest::keyClick(edit, Qt::Key_Escape);

        QCOMPARE(QApplication::focusWidget(), window.menuBar());
        QCOMPARE(platform::TextEditing::target(), field);
        // Copying through target() puts the field's whole text on the clipboard, which shows that
        // selectAll's selection survived the trip through the menu.
        QVERIFY(platform::TextEditing::run(platform::TextEditing::target(), QStringLiteral("EditCopy")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("sh/dx 50"));
    }

    void anyOtherItemOrWidgetIsNotTextEditing()
    {
        QLineEdit field(kText);
        field.selectAll();
        // EditEditButtons is an Edit item name that TextEditing must neither accept nor run.
        QVERIFY(!platform::TextEditing::applies(&field, QStringLiteral("EditEditButtons")));
        QVERIFY(!platform::TextEditing::run(&field, QStringLiteral("EditEditButtons")));
        QWidget plain;
        // A plain QWidget and a null widget both get false.
        QVERIFY(!platform::TextEditing::applies(&plain, QStringLiteral("EditCopy")));
        QVERIFY(!platform::TextEditing::applies(nullptr, QStringLiteral("EditCopy")));
    }
};

QTEST_MAIN(TextEditingTest)
#include "tst_textediting.moc"
