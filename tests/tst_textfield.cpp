/*
 * Checks how platform::TextField keeps its text to one line, and within its length limit,
 * whichever way the text arrives. holdsOneLine feeds the same string by paste, setText and an
 * input-method commit, and expects each break (CR LF, a lone CR or a lone LF) to become one blank.
 * aPasteIsCutToTheRoomLeft truncates a paste to the room left under setLengthLimit, counting a
 * replaced selection as room, and never cuts inside a surrogate pair or a letter with its marks. A
 * masked field drops a pasted line's trailing break, and setText keeps overlong text whole with
 * the cursor at 0.
 */
#include "platform/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>

// What a field holds after text reaches it by each way in: typed by an input
// method, pasted from the clipboard, or set from code.
class TextFieldTest : public QObject
{
    Q_OBJECT
private slots:
    void holdsOneLine_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("held");

        QTest::newRow("CR LF") << "G4A\r\nBYE" << "G4A BYE";
        QTest::newRow("CR") << "G4A\rBYE" << "G4A BYE";
        QTest::newRow("LF") << "G4A\nBYE" << "G4A BYE";
        // LF followed by CR is not a CR LF pair, so it counts as two breaks and leaves two blanks.
        QTest::newRow("LF CR is two breaks") << "G4A\n\rBYE" << "G4A  BYE";
        QTest::newRow("trailing CR LF") << "SH/DX\r\n" << "SH/DX ";
    }

    void holdsOneLine()
    {
        QFETCH(QString, given);
        QFETCH(QString, held);

        platform::TextField pasted;
        QGuiApplication::clipboard()->setText(given);
        // Ctrl+V pastes through the widget's own key handling rather than through a direct paste()
        // call.
        QTest::keyClick(&pasted, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pasted.text(), held);

        platform::TextField set;
        set.setText(given);
        QCOMPARE(set.text(), held);

        // Keys type no line break into a line edit; an input method can.
        platform::TextField typed;
        QInputMethodEvent composed;
        composed.setCommitString(given);
        // sendEvent delivers the event at once, so the text can be compared straight afterwards.
        QApplication::sendEvent(&typed, &composed);
        QCOMPARE(typed.text(), held);
    }

    void aPasteIsCutToTheRoomLeft_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectLength");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");

        const QString forty = QStringLiteral("0123456789").repeated(4);
        // With a limit of 28 and an empty field, only the first 28 of the 40 characters fit.
        QTest::newRow("into an empty field") << 28 << "" << 0 << 0 << forty << forty.left(28);
        // A limit of 8 with 6 characters held leaves room for 2, so "XYZ" is cut to "XY" at the
        // cursor.
        QTest::newRow("in the middle") << 8 << "abcdef" << 3 << 0 << "XYZ" << "abcXYdef";
        // Replacing the 2 selected characters frees them, so the room is 8 - 6 + 2 = 4, exactly
        // "WXYZ".
        QTest::newRow("over a selection") << 8 << "abcdef" << 1 << 2 << "WXYZ" << "aWXYZdef";
        QTest::newRow("a full field takes nothing") << 6 << "abcdef" << 6 << 0 << "XYZ" << "abcdef";
        // A limit of 5 with "ab" held leaves 3: "c", the blank that replaces CR LF, and "d".
        QTest::newRow("a line break counts as a blank") << 5 << "ab" << 2 << 0 << "c\r\nde" << "abc d";
        // With 6 characters held and a limit of 2, only the 3 selected characters count as room,
        // so "WXY" replaces "abc".
        QTest::newRow("above a lowered limit, only over a selection")
            << 2 << "abcdef" << 0 << 3 << "WXYZ" << "WXYdef";
        QTest::newRow("no limit") << 0 << "ab" << 2 << 0 << forty << "ab" + forty;
        // Six emoji of two code units each after "A" in a field of 12.
        const QString grin = QStringLiteral("\U0001F600");
        // The room is 11 code units; five emoji take 10, and a sixth would need 12, so it is
        // dropped whole rather than split.
        QTest::newRow("before a surrogate pair") << 12 << "A" << 1 << 0 << grin.repeated(6) << "A" + grin.repeated(5);
        // The room is 2, but "e" and its combining acute take 3 code units between them, so only
        // "c" fits.
        QTest::newRow("before a letter with its combining mark")
            << 4 << "ab" << 2 << 0 << QStringLiteral("ce\u0301") << "abc";
        // The room is 1, and the marks would attach to the held "e", so none is inserted and the
        // old text stays as it was.
        QTest::newRow("marks joining the old text go, not the old text")
            << 2 << "e" << 1 << 0 << QStringLiteral("\u0301\u0301") << "e";
    }

    void aPasteIsCutToTheRoomLeft()
    {
        QFETCH(int, limit);
        QFETCH(QString, before);
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(QString, pasted);
        QFETCH(QString, after);

        platform::TextField field;
        field.setText(before);
        // The limit is set after setText, so the lowered-limit row can start with more text than
        // its limit allows.
        field.setLengthLimit(limit);
        field.setSelection(selectFrom, selectLength);
        // When nothing is selected, the cursor is placed at selectFrom, where the paste then
        // inserts.
        if (selectLength == 0)
            field.setCursorPosition(selectFrom);
        QGuiApplication::clipboard()->setText(pasted);
        field.paste();

        QCOMPARE(field.text(), after);
    }

    // A copied line often brings its line break along.
    void aMaskedFieldDropsThePastedLinesEnd_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("held");

        QTest::newRow("CR LF") << "7300\r\n" << "7300";
        QTest::newRow("LF") << "7300\n" << "7300";
        QTest::newRow("two breaks") << "7300\r\n\r\n" << "7300";
        // The break inside becomes a blank that the 9999 mask refuses, so the field stays empty.
        QTest::newRow("a break inside is a blank the mask refuses") << "73\n00" << "";
    }

    void aMaskedFieldDropsThePastedLinesEnd()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, held);
        platform::TextField port;
        port.setEntryMask(QStringLiteral("9999"));
        QGuiApplication::clipboard()->setText(pasted);

        port.paste();

        QCOMPARE(port.text(), held);
    }

    void textFromCodeIsKeptWholeAndShowsItsStart()
    {
        platform::TextField field;
        field.setLengthLimit(12);
        const QString stored = QStringLiteral("SH/DX/10 50000-222000");

        field.setText(stored);

        QCOMPARE(field.text(), stored);
        // A cursor at 0 shows the start of the text rather than its end.
        QCOMPARE(field.cursorPosition(), 0);
    }
};

QTEST_MAIN(TextFieldTest)
#include "tst_textfield.moc"
