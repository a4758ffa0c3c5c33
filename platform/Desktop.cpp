#include "platform/Desktop.h"

#include "platform/Sound.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>

namespace platform {

namespace {

class QtDesktop final : public Desktop
{
public:
    void showMessage(const QString &text) override
    {
        // Messages carry names from settings and the network: never markup.
        QMessageBox box;
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.exec();
    }
    DialogButton showMessageDialog(const MessageDialog &dialog) override;
    void beep() override { QApplication::beep(); }
    void play(const Sound &sound) override { sound.playOnSpeakers(); }
    void openUrl(const QUrl &url) override { QDesktopServices::openUrl(url); }
    int screenCount() const override { return int(QGuiApplication::screens().size()); }
    QSize firstScreenAvailableSize() const override
    {
        const auto screens = QGuiApplication::screens();
        return screens.isEmpty() ? QSize() : screens.first()->availableSize();
    }
};

QMessageBox::Icon boxIcon(MessageDialog::Icon icon)
{
    switch (icon) {
    case MessageDialog::Icon::Note:
        return QMessageBox::Information;
    case MessageDialog::Icon::Caution:
        return QMessageBox::Warning;
    case MessageDialog::Icon::Stop:
        return QMessageBox::Critical;
    case MessageDialog::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A message box grows with its explanation, past the screen's edge and its
// buttons with it: an explanation taller than half the screen scrolls instead.
void scrollTallExplanation(QMessageBox &box)
{
    auto *explanation = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!explanation || !grid)
        return;
    const int tallest = box.screen()->availableGeometry().height() / 2;
    // The box is at least half the screen wide, up to 500, less its icon and margins.
    const int narrowest = qMin(box.screen()->availableGeometry().width() / 2, 500) - 100;
    if (explanation->heightForWidth(narrowest) <= tallest)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(explanation), &row, &column, &rows, &columns);
    auto *scroller = new QScrollArea(&box);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setFixedHeight(tallest);
    explanation->setMinimumWidth(1); // wraps to the scroller's width rather than its own liking
    scroller->setWidget(explanation);
    grid->addWidget(scroller, row, column, rows, columns);
}

DialogButton QtDesktop::showMessageDialog(const MessageDialog &dialog)
{
    // The texts may come from outside the application: never read them as
    // markup. The explanation's label ignores the box's text format, so it is
    // made plain itself; it wraps, and each CR LF, CR or LF breaks its line.
    QMessageBox box;
    box.setWindowTitle(dialog.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(dialog.message);
    if (!dialog.explanation.isEmpty()) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r"));
        box.setInformativeText(QString(dialog.explanation).replace(lineBreak, QStringLiteral("\n")));
        if (auto *explanation = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            explanation->setTextFormat(Qt::PlainText);
    }
    box.setIcon(boxIcon(dialog.icon));
    QPushButton *confirm = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(confirm);
    QPushButton *alternate =
        dialog.alternateCaption.isEmpty() ? nullptr : box.addButton(dialog.alternateCaption, QMessageBox::ActionRole);
    if (dialog.cancelVisible)
        box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    scrollTallExplanation(box);
    box.exec();
    if (box.clickedButton() == confirm)
        return DialogButton::Confirm;
    if (alternate && box.clickedButton() == alternate)
        return DialogButton::Alternate;
    return DialogButton::Cancel;
}

Desktop *installed = nullptr;

}

Desktop &desktop()
{
    static QtDesktop qtDesktop;
    return installed ? *installed : qtDesktop;
}

void setDesktop(Desktop *replacement)
{
    installed = replacement;
}

}
