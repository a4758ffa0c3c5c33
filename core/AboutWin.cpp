/*
 * Shows the about window as a fixed-size, application-modal dialog that also serves as a splash:
 * it opens with the application's version, arms a one-shot timer and closes itself when the timer
 * fires or OK is pressed. layoutWindow sets the window's frame and size, and createControls builds
 * the labels, button, picture and timer and wires up their handlers; eventOpen relies on those
 * controls already existing. Closing by either path brings the console to the front, and builds
 * and opens one if none is open.
 */
#include "core/AboutWin.h"

#include "core/AppClass.h"
#include "core/MakerWebHost.h"
#include "core/Menu.h"
#include "core/Resources.h"
#include "console/Talvorek.h"
#include "platform/ButtonRoles.h"
#include "platform/ControlDesign.h"
#include "platform/Desktop.h"
#include "platform/StaticText.h"
#include "platform/Timer.h"

#include <QLayout>
#include <QPushButton>

namespace {

// The label's text and the URL opened on click both come from this one string, so they always
// match.
const QString homePage = QStringLiteral("http://") + QLatin1String(kMakerWebHost);

// Places a label at a fixed frame in the system font of the given size, always centred vertically
// whatever horizontal alignment is passed.
platform::StaticText *staticText(QWidget *parent, const QRect &geometry, const QString &text, int textSize,
                                 Qt::Alignment alignment)
{
    auto *label = new platform::StaticText(text, parent);
    label->setFont(platform::systemFont(textSize));
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

}

AboutWin *AboutWin::instance()
{
    return platform::singleInstance<AboutWin>();
}

void AboutWin::layoutWindow()
{
    Menu::instance().populate(menuBar());
    setWindowTitle(QStringLiteral("About  Brevorn"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A movable modal dialog: the windows under it take no clicks while it is up.
    setWindowModality(Qt::ApplicationModal);
    // The content is fixed at 357 by 230, and the layout constraint keeps the window from being
    // resized around it.
    content()->setFixedSize(357, 230);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutWin::createControls()
{
    QWidget *area = content();
    StaticText3 = staticText(area, {67, 154, 220, 20}, QStringLiteral("\u00A9 2026 the Brevorn developers"), 12,
                             Qt::AlignHCenter);
    Message = staticText(area, {62, 184, 214, 20}, QStringLiteral("All Rights Reserved"), 12, Qt::AlignHCenter);
    StaticText5 = staticText(area, {87, 122, 164, 20}, homePage, 12, Qt::AlignHCenter);
    QFont linkFont = StaticText5->font();
    linkFont.setUnderline(true);
    StaticText5->setFont(linkFont);
    StaticText5->setStyleSheet(QStringLiteral("color: #0000FF"));
    StaticText5->setCursor(Qt::PointingHandCursor);

    PushButton1 = new QPushButton(QStringLiteral("OK"), area);
    PushButton1->setFont(platform::systemFont(12));
    PushButton1->setGeometry(280, 184, 69, 20);
    // It stays disabled until eventOpen enables it when the window opens.
    PushButton1->setEnabled(false);
    platform::setDefaultRole(PushButton1, true);

    // eventOpen overwrites this text with the application's short version.
    Versiontext = staticText(area, {264, 90, 59, 20}, QStringLiteral("1.0.8"), 12, Qt::AlignLeft);

    Canvas3 = new QLabel(area);
    Canvas3->setGeometry(30, 12, 74, 70);
    Canvas3->setPixmap(smallglobe());
    Canvas3->setFocusPolicy(Qt::NoFocus);

    Timer2 = new platform::Timer(this);

    StaticText1 = staticText(area, {104, 44, 125, 43}, QStringLiteral("Brevorn"), 24, Qt::AlignLeft);
    QFont titleFont = StaticText1->font();
    titleFont.setBold(true);
    titleFont.setItalic(true);
    StaticText1->setFont(titleFont);
    StaticText1->setStyleSheet(QStringLiteral("color: #333333"));

    // The link label opens the home page on mouse-up, while OK and the timer each close the
    // window.
    connect(StaticText5, &platform::StaticText::mouseUp, this, &AboutWin::StaticText5_MouseUp);
    connect(PushButton1, &QPushButton::clicked, this, &AboutWin::PushButton1_Action);
    connect(Timer2, &platform::Timer::action, this, &AboutWin::Timer2_Action);
}

void AboutWin::eventOpen()
{
    Versiontext->setText(App()->ShortVersion());
    PushButton1->setEnabled(true);
    // With a 100 ms one-shot period, the window closes itself about a tenth of a second after
    // opening unless it is closed sooner.
    Timer2->setPeriod(100);
    Timer2->setMode(platform::Timer::SingleShot);
    // Visible from its creation; shown after the timer is armed, so that the
    // splash's time counts from its opening and not from the end of its first
    // (slow) drawing.
    show();
}

void AboutWin::eventClose()
{
    if (Talvorek *console = Talvorek::instance()) {
        console->showInFront();
    }
}

void AboutWin::StaticText5_MouseUp()
{
    platform::desktop().openUrl(QUrl(homePage));
}

void AboutWin::PushButton1_Action()
{
    close();
}

void AboutWin::Timer2_Action()
{
    PushButton1->setEnabled(true);
    close();
}
