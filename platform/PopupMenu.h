#pragma once

#include <QComboBox>

namespace platform {

// A pop-up menu of text rows, counted from 0. Adding rows never chooses one,
// so a new menu has no chosen row until code or the user chooses it. The
// change event follows every change of the chosen row, by the user or by
// code, including to no row when the rows are removed.
class PopupMenu : public QComboBox
{
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

    void addRow(const QString &text);
    void removeAllRows();
    // -1 chooses no row.
    void chooseRow(int row) { setCurrentIndex(row); }
    // -1 when no row is chosen.
    int chosenRow() const { return currentIndex(); }
    // Empty when no row is chosen.
    QString chosenText() const { return itemText(currentIndex()); }

signals:
    void change();

private:
    bool m_addingRow = false;
};

}
