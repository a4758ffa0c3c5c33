#pragma once

#include "console/HotButtonTable.h"
#include "core/Globals.h"
#include "platform/AppWindow.h"
#include "platform/ControlArray.h"
#include "platform/TextField.h"

#include <array>

namespace platform {
class PushButton;
class StaticText;
}

// One text of the hot-button table in the editor; it carries the index of the
// button whose entry it edits.
class HotButtonField : public platform::TextField
{
    Q_OBJECT
public:
    HotButtonField(int index, QWidget *parent);

    const int Index;
};

// The hot-button editor: the table as ten rows of title, AR-Cluster command,
// DX-Spider command and help text. It works on its own copies; only "Save"
// changes the shared table, the stored one and the console's buttons.
class EditWindow : public platform::AppWindow
{
    Q_OBJECT
public:
    // The open editor, with any unsaved edits, or a new one filled from the table.
    static EditWindow *instance();

    platform::PushButton *PushButton1 = nullptr; // "Save"
    platform::PushButton *PushButton2 = nullptr; // "Cancel"
    platform::StaticText *StaticText1 = nullptr;
    platform::StaticText *StaticText2 = nullptr;
    platform::StaticText *StaticText3 = nullptr;
    platform::StaticText *StaticText4 = nullptr;
    platform::StaticText *StaticText5 = nullptr;
    // The row numbers "1" to "10", named StaticText6 to StaticText15.
    std::array<platform::StaticText *, kHotButtonCount> RowLabel{};
    platform::ControlArray<HotButtonField> Titlefield{QStringLiteral("Titlefield")};
    platform::ControlArray<HotButtonField> ARCommand{QStringLiteral("ARCommand")};
    platform::ControlArray<HotButtonField> DXCommand{QStringLiteral("DXCommand")};
    platform::ControlArray<HotButtonField> Helptext{QStringLiteral("Helptext")};
    platform::PushButton *PushButton3 = nullptr; // "Defaults"

    // The four field arrays in the table's column order.
    const platform::ControlArray<HotButtonField> &column(int column) const;

    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();

protected:
    void layoutWindow() override;
    void createControls() override;
    void eventOpen() override;

private:
    void _CreateControls0();
    void _CreateControls1();
    void nameFieldsForScreenReaders();
    template <class Control>
    Control *design(Control *control, const QString &name, const QRect &frame);

    HotButtonTable::Columns fields() const;
    void showInFields(const HotButtonTable::Columns &table);
    void refuse(const HotButtonTable::Flaw &flaw);

    const std::array<platform::ControlArray<HotButtonField> *, HotButtonTable::kColumnCount> m_columns{
        &Titlefield, &ARCommand, &DXCommand, &Helptext};
    int m_nextTabIndex = 0;
};
