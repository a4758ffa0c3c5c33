#include "platform/TextEditing.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

namespace {

enum class Kind { Field, Area };

const QString kText = QStringLiteral("DX de K1ABC");
const QString kClipboard = QStringLiteral("W1AW");

// A text widget holding kText, with "!" typed at its end (something to undo).
std::unique_ptr<QWidget> textWidget(Kind kind, bool readOnly)
{
    if (kind == Kind::Field) {
        auto line = std::make_unique<QLineEdit>(kText);
        line->end(false);
        line->insert(QStringLiteral("!"));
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
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
}

QString textOf(const QWidget *widget)
{
    if (auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    return qobject_cast<const QPlainTextEdit *>(widget)->toPlainText();
}

}

Q_DECLARE_METATYPE(Kind)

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
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("applies");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");

        const QString typed = kText + QLatin1Char('!');
        for (const Kind kind : {Kind::Field, Kind::Area}) {
            const QByteArray name = kind == Kind::Field ? "field: " : "area: ";
            const auto row = [&name](const char *what) -> QTestData & { return QTest::newRow((name + what).constData()); };
            row("Undo") << kind << false << 0 << 0 << "EditUndo" << true << kText << kClipboard;
            row("Cut") << kind << false << 0 << 3 << "EditCut" << true << "de K1ABC!" << "DX ";
            row("Cut without a selection") << kind << false << 0 << 0 << "EditCut" << false << typed << kClipboard;
            row("Copy") << kind << false << 6 << 5 << "EditCopy" << true << typed << "K1ABC";
            row("Copy without a selection") << kind << false << 6 << 0 << "EditCopy" << false << typed << kClipboard;
            row("Paste over the selection") << kind << false << 6 << 6 << "EditPaste" << true << "DX de W1AW" << kClipboard;
            row("Clear") << kind << false << 2 << 3 << "EditClear" << true << "DX K1ABC!" << kClipboard;
            row("Clear without a selection keeps the next character")
                << kind << false << 0 << 0 << "EditClear" << false << typed << kClipboard;
            row("read-only: Undo") << kind << true << 0 << 0 << "EditUndo" << false << typed << kClipboard;
            row("read-only: Cut") << kind << true << 0 << 12 << "EditCut" << false << typed << kClipboard;
            row("read-only: Copy") << kind << true << 0 << 12 << "EditCopy" << true << typed << typed;
            row("read-only: Paste") << kind << true << 0 << 12 << "EditPaste" << false << typed << kClipboard;
            row("read-only: Clear") << kind << true << 0 << 12 << "EditClear" << false << typed << kClipboard;
        }
    }

    void anItemActsOnlyWhereItApplies()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, readOnly);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, item);
        QFETCH(bool, applies);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        QGuiApplication::clipboard()->setText(kClipboard);
        const std::unique_ptr<QWidget> widget = textWidget(kind, readOnly);
        select(widget.get(), start, length);

        QCOMPARE(platform::TextEditing::applies(widget.get(), item), applies);
        QCOMPARE(platform::TextEditing::run(widget.get(), item), applies);
        QCOMPARE(textOf(widget.get()), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    void anyOtherItemOrWidgetIsNotTextEditing()
    {
        QLineEdit field(kText);
        field.selectAll();
        QVERIFY(!platform::TextEditing::applies(&field, QStringLiteral("EditEditButtons")));
        QVERIFY(!platform::TextEditing::run(&field, QStringLiteral("EditEditButtons")));
        QWidget plain;
        QVERIFY(!platform::TextEditing::applies(&plain, QStringLiteral("EditCopy")));
        QVERIFY(!platform::TextEditing::applies(nullptr, QStringLiteral("EditCopy")));
    }
};

QTEST_MAIN(TextEditingTest)
#include "tst_textediting.moc"
