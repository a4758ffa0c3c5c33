/*
 * Draws eight spokes around the widget's centre and moves the darkest one on every 100 ms, the
 * timer running only while the widget is shown.
 */
#include "platform/BusyWheel.h"

#include <QPainter>

namespace platform {

namespace {
constexpr int kSpokes = 8;
constexpr int kStepMilliseconds = 100;
}

BusyWheel::BusyWheel(QWidget *parent)
    : QWidget(parent)
{
    connect(&m_turn, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void BusyWheel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QColor spoke = palette().color(QPalette::WindowText);
    // The spoke at the current step is darkest; those behind it fade.
    for (int i = 0; i < kSpokes; ++i) {
        // How many steps ago spoke i led: with step 2, spoke 0 has age 2 and spoke 3 has age (2 -
        // 3 + 8) % 8 = 7, the faintest.
        const int age = (m_step - i + kSpokes) % kSpokes;
        // Alpha falls from 1.0 at age 0 to 1 - 0.8 * 7 / 7 = 0.2 at age 7.
        spoke.setAlphaF(1.0 - 0.8 * age / (kSpokes - 1));
        painter.setPen(QPen(spoke, side / 8.0, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 * i / kSpokes);
        painter.drawLine(QPointF(0, -side / 4.0), QPointF(0, -side / 2.0 + side / 16.0));
        painter.restore();
    }
}

void BusyWheel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_turn.start(kStepMilliseconds);
}

void BusyWheel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_turn.stop();
}

}
