/*
 * Checks that the desktop's message boxes show their texts as plain text, and that a long
 * explanation wraps and stays on screen. Each test arms readNextMessageBox with a lambda before
 * the desktop call that shows the box. The lambda copies what the box shows into locals, and the
 * comparisons run only after showMessage or showMessageDialog returns. Each data row pairs the
 * explanation that is given with the text the label should hold, and with a least number of lines
 * it should fill.
 */
#include "platform/Desktop.h"

#include "support/OnScreenMessageBox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

// The desktop's own message boxes, as the user sees them: texts from settings
// and from the network are shown as they are, never read as markup.
class DesktopTest : public QObject
{
    Q_OBJECT
private slots:
    void aMessageIsPlainText()
    {
        const QString text =
            QStringLiteral("Your Previous Serial Port <b>tty</b><img src=\"x.png\"> is no longer available");
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        // The reader is armed before the box exists. qt_msgbox_label is the QMessageBox label for
        // the main text, so its text and format are what the user reads.
        readNextMessageBox([&](QMessageBox *box) {
            shown = messageBoxLabel(box, "qt_msgbox_label")->text();
            format = messageBoxLabel(box, "qt_msgbox_label")->textFormat();
        });

        platform::desktop().showMessage(text);

        QCOMPARE(shown, text);
        // With AutoText, Qt could take the <b> and <img> in the text as rich text. PlainText keeps
        // them as characters, which is why the shown text must equal the given one exactly.
        QCOMPARE(format, Qt::PlainText);
    }

    void anExplanationIsPlainTextThatWraps_data()
    {
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("lines"); // at least, on screen

        // CR LF, a lone CR and a lone LF each become one \n in the shown text, so the box must
        // show at least four lines.
        QTest::newRow("CR LF, CR and LF each break the line")
            << "Faster.\r\nFewer bugs.\rNew map.\nSame price." << "Faster.\nFewer bugs.\nNew map.\nSame price." << 4;
        QTest::newRow("markup shown as it is") << "<b>Bold</b> &amp; <img src=\"x.png\">"
                                                << "<b>Bold</b> &amp; <img src=\"x.png\">" << 1;
        // Twelve copies of a 51-character sentence make 612 characters with no break, which must
        // wrap to at least five lines.
        const QString longText = QStringLiteral("This release brings faster spot handling and more. ").repeated(12);
        QTest::newRow("a long text wraps") << longText << longText << 5;
        // Taller than the screen: it scrolls, and the buttons stay in reach.
        QString shortLines;
        for (int line = 1; line <= 800; ++line)
            shortLines += QStringLiteral("Fixed: a spot whose comment is long keeps its columns (%1).\n").arg(line, 3);
        QTest::newRow("800 short lines") << shortLines << shortLines << 800;
        // 26 characters repeated 1200 times make 31,200 characters with no line break, so the 100
        // lines can come only from wrapping.
        const QString paragraph = QStringLiteral("Faster spots, fewer bugs. ").repeated(1200);
        QTest::newRow("30 KB paragraph") << paragraph << paragraph << 100;
    }

    void anExplanationIsPlainTextThatWraps()
    {
        QFETCH(QString, explanation);
        QFETCH(QString, shown);
        QFETCH(int, lines);
        platform::MessageDialog dialog;
        dialog.message = QStringLiteral("Version 99.0 is now available.");
        dialog.explanation = explanation;
        dialog.cancelVisible = true;
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        bool withinTheBox = false;
        int shownLines = 0;
        readNextMessageBox([&](QMessageBox *box) {
            // qt_msgbox_informativelabel is the label for QMessageBox's informative text, where
            // the dialog's explanation goes.
            const QLabel *shownExplanation = messageBoxLabel(box, "qt_msgbox_informativelabel");
            text = shownExplanation->text();
            format = shownExplanation->textFormat();
            const QRect onScreen = box->screen()->availableGeometry();
            // The whole frame must lie inside the screen's available area, and the label must end
            // left of the box's right edge, so no text is cut off at the side.
            withinTheBox = onScreen.contains(box->frameGeometry())
                && shownExplanation->geometry().right() < box->width();
            // Buttons are checked in global coordinates, so a box holding 800 lines must still
            // keep every button inside the available area.
            for (const QAbstractButton *button : box->buttons())
                withinTheBox = withinTheBox && onScreen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
            // Label height divided by line spacing, rounded down by integer division. For example,
            // a 95-pixel label at 19-pixel spacing counts 5 lines.
            shownLines = shownExplanation->height() / shownExplanation->fontMetrics().lineSpacing();
        });

        platform::desktop().showMessageDialog(dialog);

        QCOMPARE(text, shown);
        QCOMPARE(format, Qt::PlainText);
        QVERIFY(withinTheBox);
        // The counted lines go into the failure message, so a failure shows how short the count
        // fell.
        QVERIFY2(shownLines >= lines, qPrintable(QString::number(shownLines)));
    }
};

QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
