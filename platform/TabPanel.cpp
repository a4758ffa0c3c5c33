/*
 * Makes one tab and one empty child page for each caption. The tab bar's currentChanged signal
 * drives showPage, which shows only the page whose index matches. resizeEvent stretches every page
 * over the whole panel and centres the tabs at the top. paintEvent draws the style's tab-widget
 * frame starting half-way down the tabs.
 */
#include "platform/TabPanel.h"

#include "platform/ControlDesign.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace platform {

TabPanel::TabPanel(const QStringList &captions, QWidget *parent)
    : QWidget(parent), m_tabs(new QTabBar(this))
{
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setFocusPolicy(Qt::TabFocus);
    for (const QString &caption : captions) {
        m_tabs->addTab(caption);
        auto *page = new QWidget(this);
        setTabIndex(page, int(m_pages.size()));
        m_pages.append(page);
    }
    // The pages cover the tabs; the tabs must still take the clicks.
    m_tabs->raise();
    connect(m_tabs, &QTabBar::currentChanged, this, &TabPanel::showPage);
    // The first addTab made tab 0 current before this connection existed, so the page is shown
    // here. With no captions the index is -1, and no page is shown.
    showPage(m_tabs->currentIndex());
}

int TabPanel::value() const
{
    return m_tabs->currentIndex();
}

void TabPanel::setValue(int index)
{
    if (index >= 0 && index < m_pages.size())
        m_tabs->setCurrentIndex(index);
}

void TabPanel::showPage(int index)
{
    for (qsizetype i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setVisible(i == index);
}

void TabPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *page : std::as_const(m_pages))
        page->setGeometry(rect());
    // boundedTo keeps the tabs within the panel. A panel 300 wide with tabs 120 wide puts them at
    // x = (300 - 120) / 2 = 90.
    const QSize tabs = m_tabs->sizeHint().boundedTo(size());
    m_tabs->setGeometry((width() - tabs.width()) / 2, 0, tabs.width(), tabs.height());
}

void TabPanel::paintEvent(QPaintEvent *)
{
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_tabs->size();
    frame.tabBarRect = m_tabs->geometry();
    // The frame's top begins at half the tab height, so the tabs sit across its top edge: tabs 24
    // high start the frame at y 12.
    frame.rect = rect().adjusted(0, m_tabs->height() / 2, 0, 0);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
}

}
