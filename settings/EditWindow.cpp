/*
 * Builds the hot-button editor: five headings, ten numbered rows of four fields each, and Save,
 * Cancel and Defaults buttons, all placed by fixed rectangles and given tab indices in creation
 * order. The fields get the built-in table on creation and the current table on each opening. Save
 * hands the four columns to HotButtonTable::save(). On a flaw the window stays open; otherwise the
 * console's buttons take the new titles and help texts and the window closes. Cancel closes
 * without storing, and Defaults only refills the fields.
 */
#include "settings/EditWindow.h"

#include "console/Talvorek.h"
#include "core/Globals.h"
#include "core/Menu.h"
#include "platform/ButtonRoles.h"
#include "platform/ControlDesign.h"
#include "platform/Desktop.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/WindowGeometry.h"

using HotButtonTable::Flaw;

namespace {

constexpr int kTextSize = 12;
constexpr int kRowHeight = 28;

// Left and width of the fields of each column, in the table's column order.
struct ColumnDesign
{
    int left;
    int width;
};
// Example: the DX-Spider field of row 3 (index 2) sits at left 276, top 48 + 28 × 2 = 104, 148
// wide and 22 high.
const ColumnDesign kColumnDesigns[HotButtonTable::kColumnCount] = {{59, 56}, {122, 149}, {276, 148}, {430, 166}};

const QString kCommaRefused =
    QStringLiteral("A button's title, command or help text cannot contain a comma. Please remove it and save again.");
const QString kLineBreakRefused = QStringLiteral(
    "A button's title, command or help text cannot contain a line break. Please remove it and save again.");
const QString kTooLongRefused =
    QStringLiteral("The button texts are too long to be stored. Please shorten them and save again.");

// Every kind other than Comma and LineBreak gets the too-long text.
QString refusal(Flaw::Kind kind)
{
    switch (kind) {
    case Flaw::Comma:
        return kCommaRefused;
    case Flaw::LineBreak:
        return kLineBreakRefused;
    default:
        return kTooLongRefused;
    }
}

}

HotButtonField::HotButtonField(int index, QWidget *parent)
    : platform::TextField(parent), Index(index)
{
}

EditWindow *EditWindow::instance()
{
    return platform::singleInstance<EditWindow>();
}

const platform::ControlArray<HotButtonField> &EditWindow::column(int column) const
{
    // at() throws std::out_of_range for a column outside the column count instead of reading past
    // the array.
    return *m_columns.at(column);
}

void EditWindow::layoutWindow()
{
    setWindowTitle(QStringLiteral("Edit Buttons"));
    Menu::instance().populate(menuBar());
    content()->setMinimumSize(64, 64);
    content()->setMaximumSize(32000, 32000);
    // Width and height are of the content area below the menu bar and toolbar; setWindowWidth adds
    // the chrome.
    platform::setWindowWidth(*this, 617);
    platform::setWindowHeight(*this, 408);
}

void EditWindow::createControls()
{
    // The buttons and headings are created before the rows, so Save gets tab index 0.
    _CreateControls0();
    _CreateControls1();
    platform::applyTabOrder(content());
    nameFieldsForScreenReaders();
}

// A field shows no label of its own: a screen reader names it by the row and
// the column it stands in, "Button 3 Title", as the window's headings do.
void EditWindow::nameFieldsForScreenReaders()
{
    const std::array<const platform::StaticText *, HotButtonTable::kColumnCount> headings{
        StaticText1, StaticText2, StaticText3, StaticText5};
    for (int c = 0; c < HotButtonTable::kColumnCount; ++c) {
        for (int index = 0; index < kHotButtonCount; ++index) {
            // Example: row index 2 of the Title column becomes "Button 3 Title", from the heading
            // "Button", the row label and the column heading.
            column(c)[index]->setAccessibleName(
                QStringList{StaticText4->text(), RowLabel[index]->text(), headings[c]->text()}.join(QLatin1Char(' ')));
        }
    }
}

// Controls are named, placed and given their tab index in creation order,
// which is also the order the Tab key follows.
template <class Control>
Control *EditWindow::design(Control *control, const QString &name, const QRect &frame)
{
    // The post-increment gives each control the next index, counting from 0.
    platform::place(control, name, frame, m_nextTabIndex++);
    control->setFont(platform::systemFont(kTextSize));
    return control;
}

void EditWindow::_CreateControls0()
{
    QWidget *area = content();
    const auto heading = [this, area](const char *text, const char *name, const QRect &frame) {
        return design(new platform::StaticText(QString::fromUtf8(text), area), QString::fromLatin1(name), frame);
    };

    PushButton1 = design(new platform::PushButton(QStringLiteral("Save"), area), QStringLiteral("PushButton1"),
                         {527, 355, 69, 20});
    platform::setDefaultRole(PushButton1, true);
    connect(PushButton1, &QPushButton::clicked, this, &EditWindow::PushButton1_Action);
    PushButton2 = design(new platform::PushButton(QStringLiteral("Cancel"), area), QStringLiteral("PushButton2"),
                         {430, 355, 69, 20});
    platform::setCancelRole(PushButton2, true);
    connect(PushButton2, &QPushButton::clicked, this, &EditWindow::PushButton2_Action);

    StaticText1 = heading("Title", "StaticText1", {68, 20, 41, 20});
    StaticText2 = heading("AR-Cluster command", "StaticText2", {134, 20, 126, 21});
    StaticText3 = heading("DX-Spider command", "StaticText3", {282, 21, 136, 20});
    StaticText4 = heading("Button", "StaticText4", {6, 21, 50, 20});
    StaticText5 = heading("Help text", "StaticText5", {442, 21, 100, 20});
}

void EditWindow::_CreateControls1()
{
    QWidget *area = content();
    const auto rowLabel = [this, area](int index) {
        // Labels are named StaticText6 onward and sit one pixel lower than their row's fields.
        auto *label = design(new platform::StaticText(QString::number(index + 1), area),
                             QStringLiteral("StaticText%1").arg(index + 6), {12, 49 + kRowHeight * index, 24, 20});
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        RowLabel[index] = label;
    };

    // Only the first label is created before the fields, so in tab order it precedes them; labels
    // 2 to 10 come after Defaults.
    rowLabel(0);
    // Each field starts with the built-in entry; the opening puts the table's in.
    const HotButtonTable::Columns builtIn = HotButtonTable::builtIn();
    for (int index = 0; index < kHotButtonCount; ++index) {
        for (int c = 0; c < HotButtonTable::kColumnCount; ++c) {
            // Fields are created row by row across the four columns, which is also the tab order:
            // all of row 1, then row 2.
            platform::ControlArray<HotButtonField> &fields = *m_columns.at(c);
            auto *field = new HotButtonField(index, area);
            fields.add(field);
            design(field, fields.name(),
                   {kColumnDesigns[c].left, 48 + kRowHeight * index, kColumnDesigns[c].width, 22});
            field->setText(builtIn[c].at(index));
        }
    }
    PushButton3 = design(new platform::PushButton(QStringLiteral("Defaults"), area), QStringLiteral("PushButton3"),
                         {59, 355, 69, 20});
    connect(PushButton3, &QPushButton::clicked, this, &EditWindow::PushButton3_Action);
    for (int index = 1; index < kHotButtonCount; ++index)
        rowLabel(index);
}

void EditWindow::eventOpen()
{
    showInFields(HotButtonTable::current());
    // Not on "Save", the first control: a key typed at once edits, not saves.
    Titlefield[0]->setFocus();
}

HotButtonTable::Columns EditWindow::fields() const
{
    HotButtonTable::Columns table;
    for (int c = 0; c < HotButtonTable::kColumnCount; ++c) {
        // Columns come out in the table's column order, each holding the rows from index 0 up.
        for (int index = 0; index < kHotButtonCount; ++index)
            table[c].append(column(c)[index]->text());
    }
    return table;
}

void EditWindow::showInFields(const HotButtonTable::Columns &table)
{
    for (int index = 0; index < kHotButtonCount; ++index) {
        for (int c = 0; c < HotButtonTable::kColumnCount; ++c)
            column(c)[index]->setText(table[c].at(index));
    }
}

// A text that storing would change keeps the window open with every edit, and
// puts the cursor where the trouble is.
void EditWindow::refuse(const Flaw &flaw)
{
    HotButtonField *field = column(flaw.column)[flaw.index];
    platform::desktop().showMessage(refusal(flaw.kind));
    field->setFocus();
    // Only a comma has a place to point at: the cursor goes before the first comma; other flaws
    // leave the cursor where setFocus leaves it.
    if (flaw.kind == Flaw::Comma)
        field->setCursorPosition(field->text().indexOf(QLatin1Char(',')));
}

void EditWindow::PushButton1_Action()
{
    // Nothing in the window changes on a flaw, so the user's edits stay for another try.
    const Flaw flaw = HotButtonTable::save(fields());
    if (flaw.kind != Flaw::None) {
        refuse(flaw);
        return;
    }
    // With no console open, the save alone takes effect.
    if (Talvorek *console = Talvorek::instance()) {
        for (int index = 0; index < kHotButtonCount; ++index) {
            // The captions are read from gTitle and gHelptext, not from the fields.
            console->HotButton[index]->setCaption(gTitle.at(index));
            console->HotButton[index]->setHelpTag(gHelptext.at(index));
        }
    }
    close();
}

void EditWindow::PushButton2_Action()
{
    close();
}

void EditWindow::PushButton3_Action()
{
    // Only the fields change; nothing is stored until Save.
    showInFields(HotButtonTable::builtIn());
}
