/*
 * Keeps a table from picture names to small drawing functions and turns the one asked for into a
 * pixmap of the wanted size. The functions work in a 24 × 24 box, and ShellArt::render receives
 * the function together with the size. A name missing from the table is passed on to ShellArt if
 * it knows it, and otherwise to ImageRegistry. A new picture therefore needs just one more entry
 * in the table.
 */
#include "ui/shell/ChatArt.h"

#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/ShellArt.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace qv {

namespace {

using Draw = std::function<void(QPainter&)>; // in a 24 × 24 box

// Draws both diagonals of the square whose corners lie at from and to on each axis, with the pen
// already set. For 8 and 16 the strokes run (8,8) to (16,16) and (16,8) to (8,16), so the cross is
// centred in the box when from + to = 24.
void cross(QPainter& p, qreal from, qreal to) {
    p.drawLine(QPointF(from, from), QPointF(to, to));
    p.drawLine(QPointF(to, from), QPointF(from, to));
}

// The outline is closed and symmetric about x = 12, so one caller can fill it and another stroke
// it. It has no clapper: each caller adds its own below the rim at y = 17.
QPainterPath bellPath() {
    QPainterPath bell;
    bell.moveTo(5, 17);
    bell.lineTo(19, 17);
    bell.lineTo(17, 14.5);
    bell.lineTo(17, 10);
    bell.cubicTo(17, 6.5, 15, 4.5, 12, 4.5);
    bell.cubicTo(9, 4.5, 7, 6.5, 7, 10);
    bell.lineTo(7, 14.5);
    bell.closeSubpath();
    return bell;
}

// The table is built once, on the first call, by the lambda that runs in place, and later calls
// return the same object. The drawing functions ask QVColors for their colours each time they run,
// not when the table is built. Inserting a name twice would silently replace the earlier drawing.
const QHash<QString, Draw>& table() {
    static const QHash<QString, Draw> t = [] {
        QHash<QString, Draw> h;
        h.insert(QStringLiteral("arrow-forward-grey"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::mediumGrey()));
            p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(16, 12), QPointF(9, 19)}));
        });
        h.insert(QStringLiteral("icon-redcross"), [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QVColors::red());
            p.drawEllipse(QRectF(2, 2, 20, 20));
            p.setPen(ShellArt::line(Qt::white, 2.2));
            cross(p, 8, 16);
        });
        // Dark disc with a white cross: readable over any picture.
        h.insert(QStringLiteral("icon-darkcross"), [](QPainter& p) {
            // The rim is centred on the circle's edge, so half its width lies outside: 1.5 - 0.75
            // = 0.75 and 22.5 + 0.75 = 23.25, which still fits in the box of 24.
            p.setPen(QPen(Qt::white, 1.5));
            p.setBrush(QColor(33, 38, 44, 220));
            p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
            p.setPen(ShellArt::line(Qt::white, 2));
            cross(p, 8, 16);
        });
        h.insert(QStringLiteral("cross-grey"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::mediumGrey(), 2));
            cross(p, 6, 18);
        });
        // Exclamation mark in a circle, drawn black so that a tint can colour it.
        h.insert(QStringLiteral("icon-profile-alert"), [](QPainter& p) {
            p.setPen(ShellArt::line(Qt::black, 2));
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawLine(QPointF(12, 7.5), QPointF(12, 13.5));
            // A point is painted as wide as the pen, here 2 units, which makes the dot of the
            // mark.
            p.drawPoint(QPointF(12, 17));
        });
        // Rooms without a player's avatar: a group of two on a grey disc, a team of three.
        h.insert(QStringLiteral("icon-group2"), [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QVColors::buttonGrey());
            p.drawEllipse(QRectF(0, 0, 24, 24));
            // The rear figure is translucent and comes first. The opaque front one is painted
            // after it and covers the part where their shoulders overlap, between x = 10.5 and
            // 14.5.
            p.setBrush(QColor(255, 255, 255, 150));
            p.drawEllipse(QRectF(12.5, 6, 5.5, 5.5));
            // Angles are in sixteenths of a degree, counter-clockwise from three o'clock, so 0 to
            // 180 * 16 fills the upper half of the ellipse. Its box starts at y = 12.5 and is 9
            // high, so the shoulders reach from 12.5 down to 17.
            p.drawPie(QRectF(10.5, 12.5, 10, 9), 0, 180 * 16);
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(6, 6.5, 6, 6));
            p.drawPie(QRectF(3.5, 13.5, 11, 10), 0, 180 * 16);
        });
        h.insert(QStringLiteral("icon-par-equipe"), [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QVColors::darkBlue());
            p.drawEllipse(QRectF(0, 0, 24, 24));
            p.setBrush(Qt::white);
            for (const qreal x : {4.5, 14.5})
                p.drawEllipse(QRectF(x, 7.5, 5, 5));
            p.drawPie(QRectF(2.5, 13, 9, 8), 0, 180 * 16);
            p.drawPie(QRectF(12.5, 13, 9, 8), 0, 180 * 16);
            // The middle figure is painted last because its shoulders, from x = 6.5 to 17.5,
            // overlap both white ones.
            p.setBrush(QVColors::green());
            p.drawEllipse(QRectF(9, 5, 6, 6));
            p.drawPie(QRectF(6.5, 11, 11, 10), 0, 180 * 16);
        });
        // The place of a group's picture still to give: a camera on a pale square.
        h.insert(QStringLiteral("icon-photo-big"), [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(226, 229, 232));
            p.drawRoundedRect(QRectF(0, 0, 24, 24), 3, 3);
            p.setPen(ShellArt::line(QVColors::mediumGrey(), 1.2));
            // Without this the square's fill would stay active and the body and lens would be
            // filled as well as outlined.
            p.setBrush(Qt::NoBrush);
            QPainterPath body;
            body.addRoundedRect(QRectF(5, 8.5, 14, 10), 1.5, 1.5);
            // A second, open subpath on the body's top edge at y = 8.5: it rises to 6.5 between x
            // = 9 and 15 to form the viewfinder hump.
            body.moveTo(9, 8.5);
            body.lineTo(10.2, 6.5);
            body.lineTo(13.8, 6.5);
            body.lineTo(15, 8.5);
            p.drawPath(body);
            p.drawEllipse(QRectF(9.3, 10.3, 5.4, 5.4));
        });
        // A bell struck through: the room's alerts are off.
        h.insert(QStringLiteral("icon-notif-off"), [](QPainter& p) {
            const QColor grey(171, 176, 179);
            p.setPen(Qt::NoPen);
            p.setBrush(grey);
            p.drawPath(bellPath());
            p.drawEllipse(QRectF(10.2, 17.5, 3.6, 3.2));
            // The wide stroke in the background colour goes between the bell and the thin grey
            // stroke. It leaves a gap of (3.2 - 1.6) / 2 = 0.8 on each side, without which the
            // grey line would vanish into the grey bell. The gap blends in only where the picture
            // lies on that same background colour.
            p.setPen(ShellArt::line(QVColors::darkBackground2(), 3.2));
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
            p.setPen(ShellArt::line(grey, 1.6));
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        });
        // The input's buttons: a picture, a smiling face, a line break.
        h.insert(QStringLiteral("icon-chat-photo"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::mediumGrey(), 1.8));
            p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
            p.drawPolyline(QPolygonF(
                {QPointF(5, 17), QPointF(10, 11), QPointF(13, 14.5), QPointF(15.5, 12), QPointF(19, 17)}));
            p.drawEllipse(QRectF(14.5, 7.5, 3, 3));
        });
        h.insert(QStringLiteral("icon-chat-emoji"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::mediumGrey(), 1.8));
            p.drawEllipse(QRectF(3, 3, 18, 18));
            // The arc starts at 200 degrees and runs 140 counter-clockwise to 340, passing the
            // lowest point at 270, so it curves as a smile.
            p.drawArc(QRectF(7.5, 8, 9, 8.5), 200 * 16, 140 * 16);
            p.drawPoint(QPointF(9, 10));
            p.drawPoint(QPointF(15, 10));
        });
        h.insert(QStringLiteral("icon-chat-newline"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::mediumGrey(), 1.8));
            // The stroke goes down the right side and then left along y = 15; the next polyline
            // puts the arrow head's tip at its end, (6,15).
            p.drawPolyline(QPolygonF({QPointF(19, 5), QPointF(19, 15), QPointF(6, 15)}));
            p.drawPolyline(QPolygonF({QPointF(10, 11), QPointF(6, 15), QPointF(10, 19)}));
        });
        // The options' action rows.
        h.insert(QStringLiteral("icon-plus"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::green(), 2.2));
            p.drawLine(QPointF(12, 5), QPointF(12, 19));
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
        });
        h.insert(QStringLiteral("icon-moins"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::red(), 2.2));
            p.drawLine(QPointF(5, 12), QPointF(19, 12));
        });
        h.insert(QStringLiteral("icon-admin"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::mediumGrey(), 1.8));
            // drawPolygon joins the last corner to the first, while the tick inside is a polyline
            // and stays open.
            p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(20, 6), QPointF(19, 14), QPointF(12, 21),
                                     QPointF(5, 14), QPointF(4, 6)}));
            p.drawPolyline(QPolygonF({QPointF(8.5, 12), QPointF(11, 14.5), QPointF(15.5, 9.5)}));
        });
        h.insert(QStringLiteral("icon-alertes-messages"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::mediumGrey(), 1.8));
            p.drawPath(bellPath());
            p.drawLine(QPointF(10.5, 20), QPointF(13.5, 20));
        });
        h.insert(QStringLiteral("icon-exit"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::red(), 1.8));
            // The frame is left open on the right, where the arrow along y = 12 passes out from x
            // = 9 to 20.
            p.drawPolyline(QPolygonF({QPointF(11, 4), QPointF(4, 4), QPointF(4, 20), QPointF(11, 20)}));
            p.drawLine(QPointF(9, 12), QPointF(20, 12));
            p.drawPolyline(QPolygonF({QPointF(16, 8), QPointF(20, 12), QPointF(16, 16)}));
        });
        // A bin, drawn black so that a tint can colour it.
        h.insert(QStringLiteral("trash_bin_2"), [](QPainter& p) {
            p.setPen(ShellArt::line(Qt::black, 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(4.5, 6.5), QPointF(19.5, 6.5));
            p.drawPolyline(
                QPolygonF({QPointF(9.5, 6.5), QPointF(10, 4), QPointF(14, 4), QPointF(14.5, 6.5)}));
            p.drawPolygon(
                QPolygonF({QPointF(6.5, 8.5), QPointF(17.5, 8.5), QPointF(16.5, 20.5), QPointF(7.5, 20.5)}));
            // The two ribs lean inwards by 0.3 to follow the bin's sides, which narrow from
            // 6.5–17.5 at the top to 7.5–16.5 at the bottom.
            p.drawLine(QPointF(10.5, 11), QPointF(10.8, 18));
            p.drawLine(QPointF(13.5, 11), QPointF(13.2, 18));
        });
        h.insert(QStringLiteral("icon-loupe-revoir"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::darkBlue(), 2.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(4, 4, 11, 11));
            // The lens has its centre at 9.5 and a radius of 5.5, so its rim crosses the diagonal
            // near 9.5 + 5.5 * 0.707 = 13.4; the handle starts there and stays out of the glass.
            p.drawLine(QPointF(13.5, 13.5), QPointF(20, 20));
        });
        // The mark of a notice: "i" in a green circle.
        h.insert(QStringLiteral("icon-room-notice"), [](QPainter& p) {
            p.setPen(ShellArt::line(QVColors::green(), 1.8));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawLine(QPointF(12, 10.5), QPointF(12, 17));
            p.drawPoint(QPointF(12, 7.2));
        });
        return h;
    }();
    return t;
}

} // namespace

// Asks the same three sources that named() draws from, so a source added to one has to be added to
// the other.
bool ChatArt::contains(const QString& name) {
    return table().contains(name) || ShellArt::contains(name) || ImageRegistry::contains(name);
}

// The order decides who wins when a name exists in several places: this table hides ShellArt, and
// ShellArt hides ImageRegistry. The registry gets the remaining names unchecked, so its answer
// stands for an unknown name too.
QPixmap ChatArt::named(const QString& name, const QSizeF& size) {
    const auto it = table().constFind(name);
    if (it != table().constEnd())
        return ShellArt::render(*it, size);
    if (ShellArt::contains(name))
        return ShellArt::named(name, size);
    return ImageRegistry::named(name, size);
}

} // namespace qv
