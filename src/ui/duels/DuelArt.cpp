/*
 * Draws the small pictures of the duel screens in code and hands them out by name, along with a
 * few plain widgets and colours. A name is matched to one of the drawing functions below, which
 * paints into a transparent pixmap sized for the screen's pixel ratio; the trash bin comes from
 * the account pictures instead. The drawing functions take their colour and rectangle from the
 * caller and keep no state, so a picture is painted afresh at each request.
 */
#include "ui/duels/DuelArt.h"

#include "ui/kit/AccountArt.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

namespace qv {

namespace {

// Both axes are measured from the width, so the figure expects a square: at 100 wide the shoulders
// end at 58 + 35 = 93, and a lower rectangle would cut them. The question mark stays white
// whatever the colour.
void unknownPlayer(QPainter& p, const QRectF& r, const QColor& color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal w = r.width();
    p.drawEllipse(QPointF(r.center().x(), r.top() + w * 0.34), w * 0.2, w * 0.2);
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this fills
    // the upper half of the ellipse.
    p.drawChord(QRectF(r.left() + w * 0.15, r.top() + w * 0.58, w * 0.7, w * 0.7), 0, 180 * 16);
    p.setPen(Qt::white);
    QFont font = UIDefs::boldFontOfSize(float(w * 0.3));
    p.setFont(font);
    p.drawText(QRectF(r.left(), r.top() + w * 0.14, w, w * 0.4), Qt::AlignCenter, QStringLiteral("?"));
}

// A chevron pointing right.
void arrowForward(QPainter& p, const QRectF& r, const QColor& color) {
    QPen pen(color, r.width() * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal w = r.width();
    p.drawPolyline(QList<QPointF>{{r.left() + w * 0.35, r.top() + w * 0.2},
                                  {r.left() + w * 0.68, r.center().y()},
                                  {r.left() + w * 0.35, r.bottom() - w * 0.2}});
}

// An eye: watch a game.
void eye(QPainter& p, const QRectF& r, const QColor& color) {
    const qreal w = r.width();
    QPainterPath lids;
    lids.moveTo(r.left() + w * 0.05, r.center().y());
    // A quadratic curve goes only halfway to its control point: in a 100-point square the control
    // is at 10, the corners at 50, and the lid peaks at 30.
    lids.quadTo(r.center().x(), r.top() + w * 0.1, r.right() - w * 0.05, r.center().y());
    lids.quadTo(r.center().x(), r.bottom() - w * 0.1, r.left() + w * 0.05, r.center().y());
    p.setPen(QPen(color, w * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lids);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(r.center(), w * 0.14, w * 0.14);
}

// A round count-down dial: its rim and a mark for every five minutes, the one at the top longer.
void dial(QPainter& p, const QRectF& r, const QColor& color) {
    const qreal side = std::min(r.width(), r.height());
    const QPointF centre = r.center();
    // The inset keeps the outer half of the 2-point rim inside the rectangle.
    const qreal radius = side / 2 - 1.5;
    p.setPen(QPen(color, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    for (int mark = 0; mark < 12; ++mark) {
        const qreal length = mark == 0 ? side * 0.12 : side * 0.07;
        // Each mark turns from the upright position; without save and restore the rotations would
        // add up.
        p.save();
        p.translate(centre);
        p.rotate(mark * 30.0);
        p.setPen(QPen(color, mark % 3 == 0 ? 2.5 : 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -radius + 3), QPointF(0, -radius + 3 + length));
        p.restore();
    }
}

} // namespace

QPixmap DuelArt::named(const QString& name, const QSize& size, const QColor& color) {
    // One trash bin across the application.
    if (name == QLatin1String("trash_bin_2"))
        return AccountArt::tinted(AccountArt::named(name, size), color);
    const std::function<void(QPainter&, const QRectF&, const QColor&)> draw =
        name == QLatin1String("unknow")               ? unknownPlayer
        : name == QLatin1String("arrow-forward-grey") ? arrowForward
        : name == QLatin1String("eye")                ? eye
        : name == QLatin1String("rebours")            ? dial
                                                      : nullptr;
    // An unmatched name gives a null function pointer, which leaves the std::function empty.
    if (!draw)
        return {};
    // At ratio 2 a 20 x 20 picture gets 40 x 40 pixels, while the painter still works in 20 x 20
    // coordinates.
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, size.width(), size.height());
    draw(p, r, color);
    return pixmap;
}

QColor DuelArt::tint(DuelHistoryRows::Tint tint) {
    QColor color = tint == DuelHistoryRows::Tint::level   ? QVColors::blue()
                   : tint == DuelHistoryRows::Tint::ahead ? QVColors::green()
                                                          : QVColors::red();
    color.setAlphaF(0.2f);
    return color;
}

QLabel* DuelArt::plainLabel(QWidget* parent, const QFont& font, const QColor& color,
                            Qt::Alignment alignment) {
    return PlainWidgets::label(parent, font, color, alignment);
}

void DuelArt::paintBackground(QWidget* widget, const QColor& color) {
    PlainWidgets::paintBackground(widget, color);
}

QWidget* DuelArt::separator(QWidget* parent, Qt::Orientation orientation, const QColor& color) {
    auto* line = new QWidget(parent);
    PlainWidgets::paintBackground(line, color);
    // Only the thickness is fixed; the length is left to the layout.
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

} // namespace qv
