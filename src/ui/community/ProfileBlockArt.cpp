/*
 * Draws small icons with QPainter on a transparent pixmap, chosen by name. Coordinates are mostly
 * fractions of the side, so the shapes scale with the requested size. The name is checked against
 * the known list first, and the chain of branches relies on that check: its last branch draws the
 * calendar without testing the name. A new icon therefore needs both an entry in the list and a
 * branch of its own before the last one.
 */
#include "ui/community/ProfileBlockArt.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qv {

namespace {

// A round plate with a shield (federation) or a group of heads (team).
void drawShield(QPainter& p, qreal s, const QColor& color) {
    // The outline runs from the top point to the right shoulder, curves down to the tip at 0.86
    // and returns as a mirror image, with x values such as 0.8 and 0.2 adding up to 1.
    QPainterPath shield;
    shield.moveTo(s * 0.5, s * 0.16);
    shield.lineTo(s * 0.8, s * 0.28);
    shield.cubicTo(s * 0.8, s * 0.6, s * 0.66, s * 0.76, s * 0.5, s * 0.86);
    shield.cubicTo(s * 0.34, s * 0.76, s * 0.2, s * 0.6, s * 0.2, s * 0.28);
    shield.closeSubpath();
    p.setPen(QPen(color, s / 14.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shield);
}

void drawHeads(QPainter& p, qreal s, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Qt counts pie angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse: the shoulders under each head. For the left figure the pie's box runs from 0.13 to
    // 0.47 of the side.
    for (const qreal cx : {0.3, 0.7}) {
        p.drawEllipse(QPointF(s * cx, s * 0.38), s * 0.09, s * 0.09);
        p.drawPie(QRectF(s * (cx - 0.17), s * 0.52, s * 0.34, s * 0.34), 0, 180 * 16);
    }
    // The middle figure is larger and overlaps the other two; in the same colour they merge into
    // one group.
    p.drawEllipse(QPointF(s * 0.5, s * 0.32), s * 0.11, s * 0.11);
    p.drawPie(QRectF(s * 0.29, s * 0.48, s * 0.42, s * 0.42), 0, 180 * 16);
}

} // namespace

QPixmap ProfileBlockArt::named(const QString& name, int side) {
    static const QStringList known{"icon-no-fede", "notif-teams", "icon-no-team", "pq-points", "perf",
                                   "team-arrow",   "bids",        "cards",        "club",      "calendar"};
    if (!known.contains(name) || side <= 0)
        return {};
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // At a device pixel ratio of 2, a side of 32 gives 64 by 64 real pixels, while the drawing
    // below still counts in 32 units.
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    const QColor grey = QVColors::buttonGrey();
    const QColor accent = QVColors::profilePurple();
    if (name == QLatin1String("icon-no-fede") || name == QLatin1String("icon-no-team")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QVColors::lightBackground());
        // The inset of 1 leaves room for the smoothed edge of the circle inside the pixmap.
        p.drawEllipse(QRectF(0, 0, s, s).adjusted(1, 1, -1, -1));
        if (name == QLatin1String("icon-no-fede"))
            drawShield(p, s, grey);
        else
            drawHeads(p, s, grey);
        // Struck through: nothing declared.
        p.setPen(QPen(grey, s / 14.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.2, s * 0.8), QPointF(s * 0.8, s * 0.2));
    } else if (name == QLatin1String("notif-teams")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QVColors::green());
        p.drawEllipse(QRectF(0, 0, s, s).adjusted(1, 1, -1, -1));
        drawHeads(p, s, Qt::white);
    } else if (name == QLatin1String("pq-points")) {
        QPainterPath star;
        // Ten points, 36 degrees apart, alternate between the outer radius 0.45 and the inner 0.2,
        // starting at the top. With a side of 32 the first lies at (16, 1.6). The sine is
        // subtracted because y grows downwards.
        for (int i = 0; i < 10; ++i) {
            const qreal r = (i % 2 ? 0.2 : 0.45) * s;
            const qreal a = M_PI / 2 + i * M_PI / 5;
            const QPointF pt(s / 2 + r * std::cos(a), s / 2 - r * std::sin(a));
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawPath(star);
    } else if (name == QLatin1String("perf")) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        const qreal w = s * 0.18;
        // The three bars are 0.3, 0.52 and 0.74 of the side high. Subtracting the height from 0.88
        // stands them on one base line.
        for (int i = 0; i < 3; ++i) {
            const qreal h = s * (0.3 + 0.22 * i);
            p.drawRect(QRectF(s * 0.14 + i * (w + s * 0.08), s * 0.88 - h, w, h));
        }
    } else if (name == QLatin1String("team-arrow")) {
        p.setPen(QPen(grey, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF(
            {QPointF(s * 0.38, s * 0.22), QPointF(s * 0.66, s * 0.5), QPointF(s * 0.38, s * 0.78)}));
    } else if (name == QLatin1String("bids")) {
        p.setPen(QPen(accent, s / 16.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(s * 0.15, s * 0.2, s * 0.7, s * 0.6), s * 0.08, s * 0.08);
        p.setFont(UIDefs::boldFontOfSize(float(s * 0.32)));
        p.setPen(accent);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("1NT"));
    } else if (name == QLatin1String("cards")) {
        p.setPen(QPen(accent, s / 16.0));
        p.setBrush(Qt::white);
        // Each card is turned about its own point, so the transform is restored before the next.
        // The white fill lets the second card cover part of the first.
        p.save();
        p.translate(s * 0.42, s * 0.55);
        p.rotate(-12);
        p.drawRoundedRect(QRectF(-s * 0.2, -s * 0.3, s * 0.4, s * 0.56), s * 0.05, s * 0.05);
        p.restore();
        p.save();
        p.translate(s * 0.58, s * 0.5);
        p.rotate(10);
        p.drawRoundedRect(QRectF(-s * 0.2, -s * 0.3, s * 0.4, s * 0.56), s * 0.05, s * 0.05);
        p.restore();
    } else if (name == QLatin1String("club")) {
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        QPainterPath house;
        house.moveTo(s * 0.5, s * 0.12);
        house.lineTo(s * 0.88, s * 0.45);
        house.lineTo(s * 0.12, s * 0.45);
        house.closeSubpath();
        // The walls begin at 0.45, where the roof ends, so the two shapes touch without
        // overlapping and fill as one house.
        house.addRect(QRectF(s * 0.22, s * 0.45, s * 0.56, s * 0.4));
        p.drawPath(house);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s * 0.43, s * 0.6, s * 0.14, s * 0.25));
    } else { // calendar
        p.setPen(QPen(accent, s / 16.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(s * 0.15, s * 0.2, s * 0.7, s * 0.65), s * 0.06, s * 0.06);
        p.drawLine(QPointF(s * 0.15, s * 0.38), QPointF(s * 0.85, s * 0.38));
    }
    return pixmap;
}

} // namespace qv
