/*
 * Supplies the settings screens' pictures by name, most of them drawn here from lines and simple
 * shapes. A table built on first use maps each name to a small drawing function; named() looks
 * there first, then in ShellArt, then in ImageRegistry, and contains() asks the same three. The
 * drawing functions work in fixed box coordinates and leave the requested size to
 * ShellArt::render(). The switch picture stands apart: it takes no name and is painted straight
 * into its own pixmap.
 */
#include "ui/settings/SettingsArt.h"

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

// The two directions mirror each other about the box's centre line at 12: the open ends lie at 15
// or 9 and the tips at 8 or 16, each pair adding up to 24.
void chevron(QPainter& p, bool left) {
    const qreal x = left ? 15 : 9;
    const qreal tip = left ? 8 : 16;
    p.drawPolyline(QPolygonF({QPointF(x, 5), QPointF(tip, 12), QPointF(x, 19)}));
}

// The large radio marks of the first-choice rows: white on the row's blue.
void bigRadio(QPainter& p, bool on) {
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    if (on) {
        // Without a pen the dot is exactly 9 wide, from 7.5 to 16.5, centred on 12 like the ring.
        // The ring's 2 wide pen reaches inwards to 4, which leaves a gap of 3.5 between them.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7.5, 7.5, 9, 9));
    }
}

const QHash<QString, Draw>& table() {
    // Filled once, on the first call, and not changed afterwards, so the captured colours are the
    // ones in force at that moment.
    static const QHash<QString, Draw> t = [] {
        QHash<QString, Draw> h;
        const QColor grey = QVColors::textOnBackground();
        const QColor accent = QVColors::blue();
        h.insert(QStringLiteral("arrow-forward-grey"), [grey](QPainter& p) {
            p.setPen(ShellArt::line(grey));
            chevron(p, false);
        });
        h.insert(QStringLiteral("cross-grey"), [grey](QPainter& p) {
            p.setPen(ShellArt::line(grey));
            p.drawLine(QPointF(6, 6), QPointF(18, 18));
            p.drawLine(QPointF(18, 6), QPointF(6, 18));
        });
        h.insert(QStringLiteral("icon-radio-on"), [](QPainter& p) { bigRadio(p, true); });
        h.insert(QStringLiteral("icon-radio-off"), [](QPainter& p) { bigRadio(p, false); });
        // A page with lines: the details of the current profile.
        h.insert(QStringLiteral("mac_cpt-detail"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
            for (qreal y : {8.0, 12.0, 16.0})
                p.drawLine(QPointF(8, y), QPointF(16, y));
        });
        // Two arrows in a circle: changing the system.
        h.insert(QStringLiteral("mac_cpt-systeme"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The upper arc runs from 30 to 180 degrees and the lower from 210 to 360, which
            // leaves two gaps of 30 degrees.
            p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
            p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
            p.drawPolyline(QPolygonF({QPointF(16, 3.5), QPointF(19, 6.5), QPointF(15.5, 8)}));
            // The first arrowhead turned by half a circle: each coordinate is 24 minus its
            // counterpart, so (16, 3.5) becomes (8, 20.5).
            p.drawPolyline(QPolygonF({QPointF(8, 20.5), QPointF(5, 17.5), QPointF(8.5, 16)}));
        });
        // An "i" in a circle: the robot's own ways.
        h.insert(QStringLiteral("mac_cpt-spec"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawLine(QPointF(12, 10.5), QPointF(12, 17));
            p.drawPoint(QPointF(12, 7));
        });
        // The settings window's rows.
        h.insert(QStringLiteral("mac_cpt-conventions-encheres"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
            p.drawLine(QPointF(7, 10), QPointF(17, 10));
            p.drawLine(QPointF(7, 14), QPointF(13, 14));
        });
        h.insert(QStringLiteral("mac_cpt-conventions"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawRoundedRect(QRectF(4, 5, 10, 15), 1.5, 1.5);
            p.drawRoundedRect(QRectF(10, 3, 10, 15), 1.5, 1.5);
        });
        h.insert(QStringLiteral("mac_cpt-options"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            for (qreal y : {6.0, 12.0, 18.0})
                p.drawLine(QPointF(4, y), QPointF(20, y));
            // The white filling hides the line under each knob, so the lines have to be drawn
            // first.
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(9, 6), 2.2, 2.2);
            p.drawEllipse(QPointF(15, 12), 2.2, 2.2);
            p.drawEllipse(QPointF(7, 18), 2.2, 2.2);
        });
        h.insert(QStringLiteral("mac_cpt-sons"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawPolygon(QPolygonF({QPointF(4, 9), QPointF(8, 9), QPointF(13, 5), QPointF(13, 19),
                                     QPointF(8, 15), QPointF(4, 15)}));
            // Both waves span 60 degrees either side of three o'clock, so they bulge to the right,
            // away from the loudspeaker. Their boxes differ in size but share its middle height: 8
            // + 4 and 5 + 7 both give 12.
            p.drawArc(QRectF(10, 8, 6, 8), -60 * 16, 120 * 16);
            p.drawArc(QRectF(10, 5, 10, 14), -60 * 16, 120 * 16);
        });
        h.insert(QStringLiteral("mac_cpt-emails"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawRect(QRectF(3, 6, 18, 12));
            p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(12, 13), QPointF(21, 6)}));
        });
        h.insert(QStringLiteral("mac_cpt-notifications"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            QPainterPath bell;
            bell.moveTo(5, 17);
            bell.lineTo(19, 17);
            // From the right end of the base the outline climbs one side to (16.5, 9), crosses the
            // top and comes down to its start. The sides mirror each other about 12, as with 16.5
            // and 7.5. The top's control points at 5 pull the crown up only to 6, since a cubic
            // curve does not reach them.
            bell.cubicTo(16, 15, 17, 11, 16.5, 9);
            bell.cubicTo(16, 5, 8, 5, 7.5, 9);
            bell.cubicTo(7, 11, 8, 15, 5, 17);
            p.drawPath(bell);
            p.drawLine(QPointF(10.5, 19.5), QPointF(13.5, 19.5));
        });
        h.insert(QStringLiteral("mac_cpt-confidentialite"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
            // The upper half of an ellipse centred at height 10, so the arc ends at (8, 10) and
            // (16, 10). The two short lines below carry it down to the body's top edge at 11.
            p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
            p.drawLine(QPointF(8, 10), QPointF(8, 11));
            p.drawLine(QPointF(16, 10), QPointF(16, 11));
        });
        h.insert(QStringLiteral("view-arrow-back"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            chevron(p, true);
        });
        h.insert(QStringLiteral("view-arrow"), [accent](QPainter& p) {
            p.setPen(ShellArt::line(accent));
            chevron(p, false);
        });
        return h;
    }();
    return t;
}

} // namespace

bool SettingsArt::contains(const QString& name) {
    return table().contains(name) || ShellArt::contains(name) || ImageRegistry::contains(name);
}

// A name in the table hides the same name in the other two sources. An unknown name ends up at
// ImageRegistry, whose answer is returned as it is.
QPixmap SettingsArt::named(const QString& name, const QSizeF& size) {
    const auto it = table().constFind(name);
    if (it != table().constEnd())
        return ShellArt::render(*it, size);
    if (ShellArt::contains(name))
        return ShellArt::named(name, size);
    return ImageRegistry::named(name, size);
}

QPixmap SettingsArt::switchPicture(bool on, const QSizeF& size) {
    constexpr qreal kScale = 2;
    // Twice the pixels for the same logical size: 40 by 24 gives a pixmap of 80 by 48, and with
    // the ratio set before the painter opens, the drawing below still uses 40 by 24.
    QPixmap pixmap((size * kScale).toSize());
    pixmap.setDevicePixelRatio(kScale);
    // A new pixmap's content is undefined, and the corners outside the rounded track are not
    // painted later.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor track = on ? QVColors::green() : QVColors::buttonGrey();
    // Half transparent, so the off track takes on some of the ground behind it.
    if (!on)
        track.setAlphaF(0.5F);
    p.setBrush(track);
    const qreal radius = size.height() / 2;
    p.drawRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    const qreal inset = 2;
    // The knob fills the height less the inset on both sides. At 40 by 24 it is 20 wide and starts
    // at 18 when on (40 - 2 - 20) or at 2 when off, so the gap to the edge is the same at either
    // end.
    const qreal knob = size.height() - 2 * inset;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(on ? size.width() - inset - knob : inset, inset, knob, knob));
    return pixmap;
}

} // namespace qv
