/*
 * Paints each icon on a fresh 32-pixel transparent pixmap. systemIcon matches the two codes to a
 * drawing function, and drawn sets up antialiasing and a 2-pixel ink pen with round caps and joins
 * before calling it. setSystemIcon puts the result on an action and records the codes beside it.
 */
#include "platform/SystemIcons.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace platform {

namespace {

constexpr int kSide = 32;
const QColor kInk(0x30, 0x30, 0x30);

// Nothing is cached: each call paints and wraps a new pixmap.
QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(painter);
    return QIcon(picture);
}

// A blue globe with an arrow pointing into it.
void connectTo(QPainter &painter)
{
    painter.setBrush(QColor(0x3a, 0x78, 0xd0));
    painter.drawEllipse(QPointF(22, 16), 8, 8);
    // Without a fill, this narrower ellipse draws only a meridian outline over the filled globe.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(22, 16), 3.5, 8);
    painter.drawLine(QPointF(3, 16), QPointF(11, 16));
    painter.setBrush(kInk);
    // The arrowhead's tip at x 15 lies just inside the globe, whose left edge is at 22 - 8 = 14,
    // so the arrow touches it.
    painter.drawPolygon(QPolygonF({QPointF(10, 11), QPointF(15, 16), QPointF(10, 21)}));
}

// Three green stations joined to each other.
void genericNetwork(QPainter &painter)
{
    const QPointF stations[] = {{16, 7}, {6, 25}, {26, 25}};
    painter.drawLine(stations[0], stations[1]);
    painter.drawLine(stations[1], stations[2]);
    painter.drawLine(stations[2], stations[0]);
    // The circles are filled after the lines are drawn, so they cover the line ends at each
    // station.
    painter.setBrush(QColor(0x3c, 0x9a, 0x3c));
    for (const QPointF &station : stations)
        painter.drawEllipse(station, 4.5, 4.5);
}

// A grey cog wheel.
void toolbarCustomise(QPainter &painter)
{
    constexpr int kTeeth = 8;
    QPainterPath wheel;
    wheel.addEllipse(QPointF(16, 16), 9, 9);
    // Each tooth is a 5 by 6 rectangle reaching from 7.5 to 13.5 above the centre, turned 45
    // degrees more each step about (16, 16). It overlaps the rim of radius 9 by 1.5, so the union
    // joins it to the wheel.
    for (int i = 0; i < kTeeth; ++i) {
        QTransform turn;
        turn.translate(16, 16);
        turn.rotate(360.0 * i / kTeeth);
        QPainterPath tooth;
        tooth.addRect(-2.5, -13.5, 5, 6);
        wheel = wheel.united(turn.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 3.5, 3.5);
    painter.setBrush(QColor(0x90, 0x90, 0x90));
    // Taking away the hole leaves the centre transparent within radius 3.5, rather than painted
    // white.
    painter.drawPath(wheel.subtracted(hole));
}

// A three by three grid.
void grid(QPainter &painter)
{
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4, 4, 24, 24));
    // Lines at 12 and 20 cut the 24-pixel span from 4 to 28 into three cells of 8.
    for (const qreal at : {12.0, 20.0}) {
        painter.drawLine(QPointF(at, 4), QPointF(at, 28));
        painter.drawLine(QPointF(4, at), QPointF(28, at));
    }
}

}

QIcon systemIcon(const QString &creator, const QString &type)
{
    // Any creator other than "macs" gives a null icon, whatever the type.
    if (creator != QLatin1String("macs"))
        return {};
    if (type == QLatin1String("cnct"))
        return drawn(connectTo);
    if (type == QLatin1String("gnet"))
        return drawn(genericNetwork);
    if (type == QLatin1String("tcus"))
        return drawn(toolbarCustomise);
    if (type == QLatin1String("grid"))
        return drawn(grid);
    return {};
}

void setSystemIcon(QAction *item, const QString &creator, const QString &type)
{
    item->setIcon(systemIcon(creator, type));
    // The property is set even when the icon is null, so an unknown pair of codes is still
    // recorded.
    item->setProperty("systemIcon", QString(creator + QLatin1Char('/') + type));
}

}
