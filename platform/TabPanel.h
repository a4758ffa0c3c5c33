#pragma once

#include <QList>
#include <QWidget>

class QTabBar;

namespace platform {

// A panel of pages chosen by tabs along its top. Each page covers the whole
// panel, tabs included, so a control placed on a page keeps its design place
// whatever the style makes of the tabs. The pages take the panel's place in
// the keyboard focus order, in page order.
class TabPanel : public QWidget
{
    Q_OBJECT
public:
    TabPanel(const QStringList &captions, QWidget *parent = nullptr);

    QWidget *page(int index) const { return m_pages.value(index); }
    // The page shown, from 0.
    int value() const;
    // Shows that page; an index that names no page changes nothing.
    void setValue(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showPage(int index);

    QTabBar *m_tabs;
    QList<QWidget *> m_pages;
};

}
