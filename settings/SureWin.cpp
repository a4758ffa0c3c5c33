/*
 * Asks, in a fixed-size alert with no close button of its own, whether to close, and reports the
 * answer. Init shows the window modally. The Yes and Don't Close handlers record their answer in
 * buttonpushed and hide the window, and Init, once the modal display returns, closes it and
 * returns that answer, or NoAnswer if the window was deleted meanwhile. The check box sets gWarn
 * as soon as it changes, whatever the answer.
 */
#include "settings/SureWin.h"

#include "core/Globals.h"
#include "core/Resources.h"
#include "platform/ButtonRoles.h"
#include "platform/Canvas.h"
#include "platform/CheckBox.h"
#include "platform/ControlDesign.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QLayout>

namespace {

// The size for the buttons, the check box and the second line of text.
constexpr int kTextSize = 12;

// Sized in pixels with setPixelSize rather than in points.
QFont helvetica(int size, bool bold)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

}

SureWin *SureWin::instance()
{
    return platform::singleInstance<SureWin>(platform::WhileQuitting::Create);
}

// CustomizeWindowHint with only WindowTitleHint gives a title bar without close, minimise or
// maximise buttons. SetFixedSize keeps the window at the 337 by 165 content size.
void SureWin::layoutWindow()
{
    // No menu bar: while the question is up, nothing but its answer may end it.
    setWindowTitle(QStringLiteral("Alert"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    content()->setFixedSize(337, 165);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void SureWin::createControls()
{
    QWidget *area = content();

    PushButton1 = new platform::PushButton(QStringLiteral("Yes"), area);
    platform::place(PushButton1, QStringLiteral("PushButton1"), {246, 97, 69, 20}, 0);
    PushButton1->setFont(platform::systemFont(kTextSize));
    platform::setDefaultRole(PushButton1, true);
    connect(PushButton1, &QPushButton::clicked, this, &SureWin::PushButton1_Action);

    PushButton2 = new platform::PushButton(QStringLiteral("Don't Close"), area);
    platform::place(PushButton2, QStringLiteral("PushButton2"), {125, 97, 96, 20}, 1);
    PushButton2->setFont(platform::systemFont(kTextSize));
    platform::setCancelRole(PushButton2, true);
    connect(PushButton2, &QPushButton::clicked, this, &SureWin::PushButton2_Action);

    StaticText1 = new platform::StaticText(QStringLiteral("Do you want to close Brevorn?"), area);
    platform::place(StaticText1, QStringLiteral("StaticText1"), {78, 19, 248, 28}, 2);
    StaticText1->setFont(helvetica(16, true));
    StaticText1->setWordWrap(true);

    Canvas1 = new platform::Canvas(area);
    platform::place(Canvas1, QStringLiteral("Canvas1"), {9, 2, 76, 70}, 3);
    Canvas1->setBackdrop(smallglobe());
    // The question starts over the picture's empty right edge; it stays readable.
    Canvas1->lower();

    StaticText2 = new platform::StaticText(QStringLiteral("You will be disconnected if you do."), area);
    platform::place(StaticText2, QStringLiteral("StaticText2"), {86, 59, 216, 26}, 4);
    StaticText2->setFont(helvetica(kTextSize, false));

    CheckBox1 = new platform::CheckBox(QStringLiteral("Don't show this again"), area);
    platform::place(CheckBox1, QStringLiteral("CheckBox1"), {25, 134, 176, 20}, 5);
    CheckBox1->setFont(platform::systemFont(kTextSize));
    connect(CheckBox1, &platform::CheckBox::action, this, &SureWin::CheckBox1_Action);

    platform::applyTabOrder(area);
    show();
}

int SureWin::Init(QWidget *)
{
    // Closing the window from outside deletes it while the modal display
    // still runs; it then went away unanswered.
    const QPointer<SureWin> self(this);
    showModal();
    if (!self)
        return NoAnswer;
    // Reached only while the window still exists; buttonpushed holds Yes or DontClose, or NoAnswer
    // if the display ended without a button press.
    close();
    return buttonpushed;
}

void SureWin::PushButton1_Action()
{
    buttonpushed = Yes;
    hide();
}

void SureWin::PushButton2_Action()
{
    buttonpushed = DontClose;
    hide();
}

// The check box is the inverse of gWarn: checked means no question on later closes. Unchecking it
// before answering turns the question back on.
void SureWin::CheckBox1_Action()
{
    gWarn = !CheckBox1->value();
}
