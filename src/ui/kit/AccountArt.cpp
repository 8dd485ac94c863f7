/*
 * Supplies icons and a logo by name as pixmaps, plus a recolouring helper and a gradient
 * background. A request first goes to the image registry; only a name it lacks is drawn here, by a
 * chain of name comparisons that picks one of the small drawing functions. Those work in logical
 * units and take their proportions from the rectangle they are given, so one drawing serves
 * different sizes. The result is kept in the application-wide pixmap cache under name, size and
 * pixel ratio. The drawing functions set the pen and brush they need and do not restore them,
 * counting on a fresh painter per pixmap.
 */
#include "ui/kit/AccountArt.h"

#include "ui/kit/CardArt.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <algorithm>

namespace qv {

namespace {

// Round caps and joins let strokes drawn as separate lines, such as an arrow's shaft and its barb,
// meet without a notch at the shared point.
QPen stroke(const QColor& color, qreal width) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Drawn as shapes: the interface font has no suit glyphs, and a fallback font would be looked up
// and loaded for the logo alone.
void suit(QPainter& p, const QRectF& r, int index, const QColor& color) {
    // The symbol is a square sized from the cell's height alone and centred in it. In a logo 50
    // high a cell is 23 high, which gives a side of 12.88.
    const qreal side = r.height() * 0.56;
    p.fillPath(CardArt::suitPath(index, QRectF(r.center() - QPointF(side, side) / 2, QSizeF(side, side))),
               color);
}

// Everything is scaled from the height, and the name gets whatever width is left, so the rectangle
// has to be clearly wider than tall. At height 50 the card is 36 by 46, inset by 2, and its right
// edge is at 38.
void logo(QPainter& p, const QRectF& r) {
    // A white card with the four suits, the name beside it.
    const qreal h = r.height();
    const QRectF card(r.left() + 2, r.top() + 2, h * 0.72, h - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(card, h * 0.08, h * 0.08);
    const qreal cw = card.width() / 2;
    const qreal ch = card.height() / 2;
    // Spade and heart above, diamond and club below, by the card model's suit numbers.
    suit(p, QRectF(card.left(), card.top(), cw, ch), 0, QVColors::darkBackground());
    suit(p, QRectF(card.left() + cw, card.top(), cw, ch), 1, QVColors::red());
    // Index 3 comes before 2 here so that the two red suits lie on one diagonal and the two dark
    // ones on the other.
    suit(p, QRectF(card.left(), card.top() + ch, cw, ch), 3, QVColors::red());
    suit(p, QRectF(card.left() + cw, card.top() + ch, cw, ch), 2, QVColors::darkBackground());
    QFont font = UIDefs::boldFontOfSize(float(h * 0.5));
    p.setFont(font);
    p.setPen(Qt::white);
    // The text starts a fifth of the height after the card: at height 50 that is 38 + 10 = 48 from
    // the left. Its box spans the full height, so the vertical centring lines it up with the card.
    p.drawText(QRectF(card.right() + h * 0.2, r.top(), r.right() - card.right() - h * 0.2, h),
               Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Quavindel"));
}

// An open path of two strokes. No brush is set, because the painter arrives with none; with a
// brush left over from another drawing, drawPath would also fill the angle between the strokes.
void check(QPainter& p, const QRectF& r, const QColor& color) {
    p.setPen(stroke(color, r.width() * 0.14));
    QPainterPath path;
    path.moveTo(r.left() + r.width() * 0.18, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.78);
    path.lineTo(r.left() + r.width() * 0.84, r.top() + r.height() * 0.26);
    p.drawPath(path);
}

// The two diagonals of a box inset by 24% on each side; the round caps reach slightly beyond that
// box.
void cross(QPainter& p, const QRectF& r, const QColor& color) {
    p.setPen(stroke(color, r.width() * 0.14));
    const QRectF in = r.adjusted(r.width() * 0.24, r.height() * 0.24, -r.width() * 0.24, -r.height() * 0.24);
    p.drawLine(in.topLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomLeft());
}

// The triangle runs from 32% to 82% of the width, so its middle lies at 57%, a little right of
// centre. This offsets the weight of its broad left edge.
void play(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPolygonF triangle;
    triangle << QPointF(r.left() + r.width() * 0.32, r.top() + r.height() * 0.2)
             << QPointF(r.left() + r.width() * 0.82, r.center().y())
             << QPointF(r.left() + r.width() * 0.32, r.top() + r.height() * 0.8);
    p.drawPolygon(triangle);
}

// One continuous outline: from the top of the spine over the left page, down its edge, back to the
// foot of the spine, then the right page mirrored.
void book(QPainter& p, const QRectF& r) {
    p.setPen(stroke(Qt::white, r.width() * 0.08));
    p.setBrush(Qt::NoBrush);
    const QRectF in = r.adjusted(r.width() * 0.12, r.height() * 0.22, -r.width() * 0.12, -r.height() * 0.18);
    QPainterPath path;
    path.moveTo(in.center().x(), in.top() + in.height() * 0.1);
    // The control point lies above both ends of the curve, which makes the page bulge upwards. In
    // a 100 by 100 square it goes from (50, 28) to (12, 25) with its control at (31, 19).
    path.quadTo(in.left() + in.width() * 0.25, in.top() - in.height() * 0.05, in.left(),
                in.top() + in.height() * 0.05);
    path.lineTo(in.left(), in.bottom() - in.height() * 0.05);
    path.quadTo(in.left() + in.width() * 0.25, in.bottom() - in.height() * 0.15, in.center().x(),
                in.bottom());
    path.quadTo(in.right() - in.width() * 0.25, in.bottom() - in.height() * 0.15, in.right(),
                in.bottom() - in.height() * 0.05);
    path.lineTo(in.right(), in.top() + in.height() * 0.05);
    path.quadTo(in.right() - in.width() * 0.25, in.top() - in.height() * 0.05, in.center().x(),
                in.top() + in.height() * 0.1);
    // The path is back at the top of the spine here, so this last line draws the spine itself.
    path.lineTo(in.center().x(), in.bottom());
    p.drawPath(path);
}

// Head and shoulders as two filled shapes. Radii follow the width and vertical positions the
// height, so the proportions hold for a square: at 100 the head covers 19 to 53 and the body 58 to
// 84, leaving a gap of 5.
void person(QPainter& p, const QRectF& r, const QColor& color = Qt::white) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal w = r.width();
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.height() * 0.36), w * 0.17, w * 0.17);
    QPainterPath body;
    body.addRoundedRect(QRectF(r.left() + w * 0.24, r.top() + r.height() * 0.58, w * 0.52, r.height() * 0.26),
                        w * 0.12, w * 0.12);
    p.drawPath(body);
}

// A rounded outline with the flap as an open polyline from corner to corner, its tip 8% of the
// envelope's height below the middle.
void mail(QPainter& p, const QRectF& r, const QColor& color) {
    p.setPen(stroke(color, r.width() * 0.07));
    p.setBrush(Qt::NoBrush);
    const QRectF in = r.adjusted(r.width() * 0.18, r.height() * 0.28, -r.width() * 0.18, -r.height() * 0.28);
    p.drawRoundedRect(in, r.width() * 0.04, r.width() * 0.04);
    QPolygonF flap;
    flap << in.topLeft() << QPointF(in.center().x(), in.center().y() + in.height() * 0.08) << in.topRight();
    p.drawPolyline(flap);
}

void padlock(QPainter& p, const QRectF& r, const QColor& color) {
    const qreal w = r.width();
    p.setPen(stroke(color, w * 0.07));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 0 to
    // 180 * 16 is the upper half of the ellipse. Its ends lie at 0.2 + 0.36 / 2 = 38% of the
    // height.
    p.drawArc(QRectF(r.center().x() - w * 0.16, r.top() + r.height() * 0.2, w * 0.32, r.height() * 0.36), 0,
              180 * 16);
    // The two legs carry on from the arc's ends at 38% down to 46%, where the body begins. Moving
    // the arc or the body means moving these as well.
    p.drawLine(QPointF(r.center().x() - w * 0.16, r.top() + r.height() * 0.38),
               QPointF(r.center().x() - w * 0.16, r.top() + r.height() * 0.46));
    p.drawLine(QPointF(r.center().x() + w * 0.16, r.top() + r.height() * 0.38),
               QPointF(r.center().x() + w * 0.16, r.top() + r.height() * 0.46));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(r.left() + w * 0.24, r.top() + r.height() * 0.46, w * 0.52, r.height() * 0.34),
                      w * 0.05, w * 0.05);
}

// The tip is at 30% of the width and the open ends at 62%, so the chevron points left.
void arrowBack(QPainter& p, const QRectF& r) {
    p.setPen(stroke(Qt::white, r.width() * 0.12));
    QPolygonF chevron;
    chevron << QPointF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.2)
            << QPointF(r.left() + r.width() * 0.3, r.center().y())
            << QPointF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.8);
    p.drawPolyline(chevron);
}

void facebook(QPainter& p, const QRectF& r) {
    QFont font = UIDefs::boldFontOfSize(float(r.height() * 0.8));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("f"));
}

void closeCross(QPainter& p, const QRectF& r) {
    p.setPen(stroke(Qt::white, r.width() * 0.1));
    const QRectF in = r.adjusted(r.width() * 0.26, r.height() * 0.26, -r.width() * 0.26, -r.height() * 0.26);
    p.drawLine(in.topLeft(), in.bottomRight());
    p.drawLine(in.topRight(), in.bottomLeft());
}

// Both lids are curves between the same two corners, with the pupil on top; the closed form adds a
// slash from lower left to upper right.
void eye(QPainter& p, const QRectF& r, const QColor& color, bool closed) {
    p.setPen(stroke(color, r.width() * 0.08));
    p.setBrush(Qt::NoBrush);
    const QRectF in = r.adjusted(r.width() * 0.1, r.height() * 0.28, -r.width() * 0.1, -r.height() * 0.28);
    QPainterPath lid;
    lid.moveTo(in.left(), in.center().y());
    // A quadratic curve reaches only halfway to its control point, so the control lies half a
    // height outside the box. At 100 high the box spans 28 to 72, the control is at 6, and the lid
    // peaks at 28, exactly the box's top.
    lid.quadTo(in.center().x(), in.top() - in.height() * 0.5, in.right(), in.center().y());
    lid.quadTo(in.center().x(), in.bottom() + in.height() * 0.5, in.left(), in.center().y());
    p.drawPath(lid);
    p.setBrush(color);
    p.drawEllipse(r.center(), r.width() * 0.1, r.width() * 0.1);
    if (closed)
        p.drawLine(QPointF(r.left() + r.width() * 0.18, r.bottom() - r.height() * 0.18),
                   QPointF(r.right() - r.width() * 0.18, r.top() + r.height() * 0.18));
}

void alert(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QVColors::orange());
    // The inset of one unit keeps the disc's smoothed edge from being cut off at the pixmap's
    // border.
    p.drawEllipse(r.adjusted(1, 1, -1, -1));
    QFont font = UIDefs::boldFontOfSize(float(r.height() * 0.7));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("!"));
}

// A slanted shaft with a short level stroke at its lower end.
void pencil(QPainter& p, const QRectF& r) {
    p.setPen(stroke(Qt::white, r.width() * 0.1));
    p.drawLine(QPointF(r.left() + r.width() * 0.28, r.bottom() - r.height() * 0.28),
               QPointF(r.right() - r.width() * 0.28, r.top() + r.height() * 0.28));
    p.drawLine(QPointF(r.left() + r.width() * 0.24, r.bottom() - r.height() * 0.24),
               QPointF(r.left() + r.width() * 0.36, r.bottom() - r.height() * 0.24));
}

// Two arrows in opposite directions, each with a single barb on its outer side: above the upper
// shaft, below the lower one. The lower arrow is the upper one turned half round about the centre.
void swapArrows(QPainter& p, const QRectF& r) {
    p.setPen(stroke(Qt::white, r.width() * 0.08));
    const qreal w = r.width();
    const qreal h = r.height();
    p.drawLine(QPointF(r.left() + w * 0.22, r.top() + h * 0.38),
               QPointF(r.right() - w * 0.22, r.top() + h * 0.38));
    p.drawLine(QPointF(r.right() - w * 0.34, r.top() + h * 0.26),
               QPointF(r.right() - w * 0.22, r.top() + h * 0.38));
    p.drawLine(QPointF(r.right() - w * 0.22, r.top() + h * 0.62),
               QPointF(r.left() + w * 0.22, r.top() + h * 0.62));
    p.drawLine(QPointF(r.left() + w * 0.34, r.top() + h * 0.74),
               QPointF(r.left() + w * 0.22, r.top() + h * 0.62));
}

// Two copies of the same figure, shifted 12% of the width to either side. They overlap, and being
// both white they merge into one silhouette.
void friends(QPainter& p, const QRectF& r) {
    person(p, r.translated(-r.width() * 0.12, 0));
    person(p, r.translated(r.width() * 0.12, 0));
}

void plus(QPainter& p, const QRectF& r) {
    p.setPen(stroke(Qt::white, r.width() * 0.1));
    p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.26),
               QPointF(r.center().x(), r.bottom() - r.height() * 0.26));
    p.drawLine(QPointF(r.left() + r.width() * 0.26, r.center().y()),
               QPointF(r.right() - r.width() * 0.26, r.center().y()));
}

// The can narrows downwards, from 26% to 32% of the width on each side. Its path stays open at the
// top, where the lid's line closes it to the eye.
void trashBin(QPainter& p, const QRectF& r, const QColor& color) {
    p.setPen(stroke(color, r.width() * 0.08));
    p.setBrush(Qt::NoBrush);
    const qreal w = r.width();
    const qreal h = r.height();
    p.drawLine(QPointF(r.left() + w * 0.18, r.top() + h * 0.26),
               QPointF(r.right() - w * 0.18, r.top() + h * 0.26));
    p.drawLine(QPointF(r.left() + w * 0.4, r.top() + h * 0.16),
               QPointF(r.right() - w * 0.4, r.top() + h * 0.16));
    QPainterPath can;
    can.moveTo(r.left() + w * 0.26, r.top() + h * 0.26);
    can.lineTo(r.left() + w * 0.32, r.bottom() - h * 0.14);
    can.lineTo(r.right() - w * 0.32, r.bottom() - h * 0.14);
    can.lineTo(r.right() - w * 0.26, r.top() + h * 0.26);
    p.drawPath(can);
}

void radio(QPainter& p, const QRectF& r, bool on) {
    // The smaller dimension sets the size, so the ring stays a circle, centred, in a rectangle
    // that is not square. In 50 by 50 the ring is 28 across and the dot, inset by 24% per side,
    // 14.56.
    const qreal side = std::min(r.width(), r.height()) * 0.56;
    const QRectF ring(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    p.setPen(QPen(on ? QVColors::green() : QVColors::QVColorNewLightGrey().darker(130), side * 0.09));
    p.setBrush(Qt::white);
    p.drawEllipse(ring);
    if (!on)
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(QVColors::green());
    p.drawEllipse(ring.adjusted(side * 0.24, side * 0.24, -side * 0.24, -side * 0.24));
}

// Names are matched exactly, including case. A name without a branch draws nothing and raises no
// error, so the caller of named() gets a fully transparent pixmap of the requested size. A new
// icon needs its branch here.
void draw(QPainter& p, const QString& name, const QRectF& r) {
    const QColor icon = QVColors::textOnBackground();
    if (name == QLatin1String("logo_flat_2"))
        logo(p, r);
    else if (name == QLatin1String("check-green"))
        check(p, r, QVColors::green());
    else if (name == QLatin1String("cross-red"))
        cross(p, r, QVColors::red());
    else if (name == QLatin1String("icon-play-game"))
        play(p, r);
    else if (name == QLatin1String("icon-initiation-small"))
        book(p, r);
    else if (name == QLatin1String("icon-utiliser-compte"))
        person(p, r);
    else if (name == QLatin1String("mail"))
        mail(p, r, icon);
    else if (name == QLatin1String("cadenas"))
        padlock(p, r, icon);
    else if (name == QLatin1String("arrow-back"))
        arrowBack(p, r);
    else if (name == QLatin1String("icon-facebook-login"))
        facebook(p, r);
    else if (name == QLatin1String("close-popup"))
        closeCross(p, r);
    else if (name == QLatin1String("icon-eye-open"))
        eye(p, r, icon, false);
    else if (name == QLatin1String("icon-eye-closed"))
        eye(p, r, icon, true);
    else if (name == QLatin1String("icon-pseudo"))
        person(p, r, icon);
    else if (name == QLatin1String("icon-profile-alert"))
        alert(p, r);
    else if (name == QLatin1String("icon-editer-compte"))
        pencil(p, r);
    else if (name == QLatin1String("icon-changer-compte"))
        swapArrows(p, r);
    else if (name == QLatin1String("home-amis"))
        friends(p, r);
    else if (name == QLatin1String("icon-ajout-compte"))
        plus(p, r);
    else if (name == QLatin1String("trash_bin_2"))
        trashBin(p, r, icon);
    else if (name == QLatin1String("icon-radio-on"))
        radio(p, r, true);
    else if (name == QLatin1String("icon-radio-off"))
        radio(p, r, false);
}

} // namespace

// The size is in logical units. A picture in the registry takes precedence over the drawing of the
// same name and is returned without using the cache below.
QPixmap AccountArt::named(const QString& name, const QSize& size) {
    if (ImageRegistry::contains(name))
        return ImageRegistry::named(name, QSizeF(size));
    // The cast fails when there is no application object or only a console one, and the ratio is
    // then 1. The ratio is part of the cache key, since the same logical size needs a different
    // number of pixels at another ratio.
    const qreal dpr =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
    // Drawn once per size: several screens show the logo, whose name is laid out as text.
    const QString key =
        QStringLiteral("AccountArt/%1/%2x%3@%4")
            .arg(name, QString::number(size.width()), QString::number(size.height()), QString::number(dpr));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // The pixmap is allocated in device pixels, then told its ratio so that the painter works in
    // logical units: 20 by 20 at ratio 1.5 gives 30 by 30 pixels, still drawn as 20 by 20. The
    // ratio must be set before the painter opens.
    pixmap = QPixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content; this clears it and gives it the alpha channel that
    // tinted() relies on.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is shared with the cache and the
        // caller.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p, name, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Keeps the picture's shape and replaces its colours: SourceIn paints the new colour weighted by
// the alpha already there, so transparent pixels stay transparent and soft edges stay soft.
// Painting detaches the copy, so the caller's pixmap is unchanged.
QPixmap AccountArt::tinted(const QPixmap& pixmap, const QColor& color) {
    QPixmap out = pixmap;
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The painter's coordinates are logical, so the area is the size divided by the pixel ratio,
    // not the raw pixel size.
    p.fillRect(QRectF(QPointF(0, 0), out.deviceIndependentSize()), color);
    return out;
}

// The gradient runs from the top to the bottom of the rectangle passed in. Pass the whole area,
// not just a part to be repainted, or that part would show the full range of colours and not match
// its surroundings.
void AccountArt::paintBackground(QPainter& painter, const QRect& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, QColor(14, 58, 102));
    gradient.setColorAt(1, QColor(7, 33, 62));
    painter.fillRect(rect, gradient);
}

} // namespace qv
