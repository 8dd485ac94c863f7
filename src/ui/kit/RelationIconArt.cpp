/*
 * Paints the relation icons as vector shapes laid out in a 64-unit square, so the same code serves
 * any size. A name is looked up in one shared table whose entries call a few shape helpers with
 * the colours of that variant. Both the size query and the drawing read this table, so they agree
 * on which names exist. Drawing first maps the square onto the caller's rectangle; the helpers
 * then work in plain box coordinates and leave their pen and brush changes for draw to undo.
 */
#include "ui/kit/RelationIconArt.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace qv {

namespace {

const QColor kBlue(41, 128, 205);
const QColor kGreen(46, 160, 67);
const QColor kOrange(240, 140, 20);
const QColor kRed(206, 52, 52);
const QColor kGrey(170, 174, 182);
const QColor kDark(96, 102, 112);

// Drawn in a 64 × 64 box.
QPainterPath person(qreal x, qreal y, qreal w, qreal h) {
    QPainterPath p;
    // The head ends at 0.52 of the height and the shoulders start at 0.55, which leaves a thin gap
    // between them: about 1.4 units for the height of 46 used below.
    p.addEllipse(QPointF(x + w * 0.5, y + h * 0.28), w * 0.24, h * 0.24);
    QPainterPath body;
    body.moveTo(x, y + h);
    body.cubicTo(x, y + h * 0.6, x + w * 0.25, y + h * 0.55, x + w * 0.5, y + h * 0.55);
    body.cubicTo(x + w * 0.75, y + h * 0.55, x + w, y + h * 0.6, x + w, y + h);
    body.closeSubpath();
    return p.united(body);
}

// The disc is centred on (50, 48), and the mark functions place their strokes around that point.
// They set no pen of their own: they rely on the white round-capped pen and the empty brush set
// just before the call.
void badge(QPainter& p, const QColor& color, const std::function<void(QPainter&)>& mark) {
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(color);
    p.drawEllipse(QRectF(38, 36, 24, 24));
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    mark(p);
}

void plus(QPainter& p) {
    p.drawLine(QPointF(50, 41), QPointF(50, 55));
    p.drawLine(QPointF(43, 48), QPointF(57, 48));
}

void tick(QPainter& p) {
    p.drawPolyline(QPolygonF{QPointF(43.5, 48), QPointF(48.5, 53), QPointF(56.5, 43)});
}

void friendIcon(QPainter& p, const QColor& body, const QColor& badgeColor,
                const std::function<void(QPainter&)>& mark) {
    // The figure reaches x = 48 and y = 54 while the badge starts at about (38, 36), so the badge
    // must come second; its white rim then cuts it out of the figure.
    p.fillPath(person(8, 8, 40, 46), body);
    badge(p, badgeColor, mark);
}

void clock(QPainter& p) {
    p.drawLine(QPointF(50, 48), QPointF(50, 41.5));
    p.drawLine(QPointF(50, 48), QPointF(55, 51));
}

void reply(QPainter& p) {
    QPainterPath arrow;
    arrow.moveTo(56, 53);
    // The shaft ends at (44, 43), the same point as the middle of the arrowhead below, so the two
    // strokes meet at the tip.
    arrow.cubicTo(56, 45, 51, 43, 44, 43);
    p.drawPath(arrow);
    p.drawPolyline(QPolygonF{QPointF(47.5, 39.5), QPointF(44, 43), QPointF(47.5, 46.5)});
}

// An eye: follow.
void eye(QPainter& p, const QColor& color, bool filledPupil) {
    QPainterPath lid;
    lid.moveTo(6, 32);
    lid.cubicTo(18, 12, 46, 12, 58, 32);
    lid.cubicTo(46, 52, 18, 52, 6, 32);
    p.setPen(QPen(color, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lid);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QPointF(32, 32), 9, 9);
    // The hollow pupil is a white dot painted over the iris, not a hole, so it stays white on a
    // coloured ground.
    if (!filledPupil) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(32, 32), 3.5, 3.5);
    }
}

void forbidden(QPainter& p, const QColor& color, bool filled) {
    p.setPen(QPen(color, 6));
    // Filled gives a white bar on a solid disc; otherwise the ring and the bar share one colour
    // and the ground shows between them.
    p.setBrush(filled ? color : Qt::transparent);
    p.drawEllipse(QRectF(9, 9, 46, 46));
    p.setPen(QPen(filled ? Qt::white : color, 6, Qt::SolidLine, Qt::FlatCap));
    // The bar's ends lie about 21 units from the centre, inside the ring's stroke, which runs from
    // 20 to 26, so the flat caps leave no gap.
    p.drawLine(QPointF(17, 47), QPointF(47, 17));
}

void bubble(QPainter& p, const QColor& color) {
    QPainterPath b;
    b.addRoundedRect(QRectF(6, 10, 52, 36), 12, 12);
    QPainterPath tail;
    tail.moveTo(16, 42);
    tail.lineTo(12, 56);
    tail.lineTo(30, 44);
    tail.closeSubpath();
    // The tail overlaps the bubble's lower edge. Uniting the paths fills both as one shape, where
    // a single path with the default odd-even rule would leave a hole in the overlap.
    p.fillPath(b.united(tail), color);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(20 + i * 12, 28), 3.5, 3.5);
}

using Draw = std::function<void(QPainter&)>;

// Built on the first call and kept for the life of the program; a new icon needs just one more
// entry here.
const QHash<QString, Draw>& icons() {
    static const QHash<QString, Draw> table = [] {
        QHash<QString, Draw> t;
        t.insert(QStringLiteral("icon-ajouter"), [](QPainter& p) { friendIcon(p, kDark, kBlue, plus); });
        t.insert(QStringLiteral("icon-ajouter-off"), [](QPainter& p) { friendIcon(p, kGrey, kGrey, plus); });
        t.insert(QStringLiteral("icon-ami"), [](QPainter& p) { friendIcon(p, kDark, kGreen, tick); });
        t.insert(QStringLiteral("icon-attente"), [](QPainter& p) { friendIcon(p, kDark, kOrange, clock); });
        t.insert(QStringLiteral("icon-repondre"), [](QPainter& p) { friendIcon(p, kDark, kBlue, reply); });
        t.insert(QStringLiteral("icon-suivre"), [](QPainter& p) { eye(p, kDark, false); });
        t.insert(QStringLiteral("icon-suivi"), [](QPainter& p) { eye(p, kBlue, true); });
        t.insert(QStringLiteral("icon-suivre-off"), [](QPainter& p) { eye(p, kGrey, false); });
        t.insert(QStringLiteral("icon-bloquer"), [](QPainter& p) { forbidden(p, kDark, false); });
        t.insert(QStringLiteral("icon-bloque"), [](QPainter& p) { forbidden(p, kRed, true); });
        t.insert(QStringLiteral("icon-bulle-grey"), [](QPainter& p) { bubble(p, kDark); });
        return t;
    }();
    return table;
}

} // namespace

QSize RelationIconArt::naturalSize(const QString& name) {
    return icons().contains(name) ? QSize(64, 64) : QSize();
}

bool RelationIconArt::draw(QPainter& painter, const QRectF& rect, const QString& name) {
    const auto it = icons().constFind(name);
    if (it == icons().constEnd())
        return false;
    painter.save();
    painter.translate(rect.topLeft());
    // Each axis has its own factor, so a rectangle that is not square stretches the icon: 32 × 64
    // gives 0.5 across and 1.0 down. Pen widths scale along with the shapes.
    painter.scale(rect.width() / 64.0, rect.height() / 64.0);
    painter.setRenderHint(QPainter::Antialiasing);
    (*it)(painter);
    painter.restore();
    return true;
}

} // namespace qv
