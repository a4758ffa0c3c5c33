// The console's commands and spot entry: the command line, the hot buttons,
// the spot form and its posting, and the web map.
#include "console/Talvorek.h"

#include "console/HotButtonCommand.h"
#include "console/LocatorUtil.h"
#include "console/SpotEntry.h"
#include "console/WebMap.h"
#include "core/Globals.h"
#include "core/Resources.h"
#include "platform/ButtonRoles.h"
#include "platform/Desktop.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/TextField.h"

namespace {

enum class SpotRuleForm { TextChange, Focus };

// "Spot" takes the default role from "Send"; on focus "Send" also stops being
// pressable, since the command line no longer has the focus.
void applySpotRule(const QString &dxCallsign, const QString &frequency, SpotRuleForm form,
                   QPushButton *spot, QPushButton *send)
{
    switch (SpotEntry::spotRule(dxCallsign, frequency)) {
    case SpotEntry::SpotButtonChange::Disable:
        spot->setEnabled(false);
        return;
    case SpotEntry::SpotButtonChange::Keep:
        return;
    case SpotEntry::SpotButtonChange::Enable:
        spot->setEnabled(true);
        platform::setDefaultRole(send, false);
        if (form == SpotRuleForm::Focus)
            send->setEnabled(false);
        platform::setDefaultRole(spot, true);
        return;
    }
}

}

void Talvorek::Frequency_TextChange()
{
    applySpotRule(DXCallsign->text(), Frequency->text(), SpotRuleForm::TextChange, SpotBtn, SendBtn);
}

void Talvorek::Frequency_GotFocus()
{
    applySpotRule(DXCallsign->text(), Frequency->text(), SpotRuleForm::Focus, SpotBtn, SendBtn);
}

void Talvorek::Comment_GotFocus()
{
    // Without a home locator of some length the focus leaves the form as it is.
    if (gLocator.size() < SpotEntry::kShortestLocator)
        return;
    const QString dxLocator = DXLocator->text();
    if (const auto labels = SpotEntry::distanceBearingLabels(gLocator, dxLocator)) {
        distancetext->setText(labels->distance);
        BearingText->setText(labels->bearing);
    }
    Comment->setLengthLimit(SpotEntry::commentLimit(gLocator, dxLocator));
}

void Talvorek::SendBtn_Action()
{
    sendCommand(InputField->text());
    InputField->clear();
}

void Talvorek::HotButton_Action(int index)
{
    sendCommand(hotButtonCommand(index));
}

void Talvorek::SpotBtn_Action()
{
    sendCommand(SpotEntry::SpotCommand({DXCallsign->text(), Frequency->text(), DXLocator->text(), Comment->text()},
                                       gLocator));
    // The frequency stays: the next spot is often on the same band.
    DXCallsign->clear();
    Comment->clear();
    DXLocator->clear();
    distancetext->clear();
    BearingText->clear();
    DXCallsign->setFocus(Qt::OtherFocusReason);
    SpotBtn->setEnabled(false);
}

void Talvorek::BevelButton1_Action()
{
    showmap(DXLocator->text());
    playSoundEffect(Clickdn);
}

void Talvorek::showmap(const QString &locator)
{
    // The field decides, whatever the caller passes.
    if (!LocatorUtil::isPlaceable(DXLocator->text()))
        return;
    if (const auto url = WebMap::mapUrl(locator))
        platform::desktop().openUrl(*url);
}
