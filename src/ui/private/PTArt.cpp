/*
 * Paints a fixed set of small pictures in code and hands them out as pixmaps by name. Helpers such
 * as star() and homeIcon() pack a size and a drawing function into an Entry, and table() gathers
 * the entries in one hash, built on first use and constant from then on. Building the hash draws
 * nothing: named() passes it to PaintedArtTable with the name and the wanted size, and the pixmap
 * comes from there.
 */
#include "ui/private/PTArt.h"

#include "ui/kit/PaintedArtTable.h"

#include <QPainterPath>

#include <cmath>
#include <functional>

namespace qv {

namespace {

// The coordinates used in draw are laid out for size, so the two have to change together.
struct Entry {
    QSize size;
    std::function<void(QPainter&)> draw;
};

const QColor kPurple(0x7b, 0x4f, 0xa8);
const QColor kGold(0xf2, 0xb1, 0x1d);
const QColor kInk(0x33, 0x33, 0x33);

// Ten corners, 36 degrees apart, alternate between the outer and inner radius, starting straight
// up at 90 degrees. The sine is negated because y grows downwards in Qt: with c at (15, 16) and
// outer 12.5, the first corner lands at (15, 3.5).
QPolygonF starShape(QPointF c, qreal outer, qreal inner) {
    QPolygonF star;
    for (int k = 0; k < 10; ++k) {
        const qreal r = k % 2 == 0 ? outer : inner;
        const qreal a = M_PI / 2 + k * M_PI / 5;
        star << c + QPointF(r * std::cos(a), -r * std::sin(a));
    }
    return star;
}

// Laid out for a 30 by 30 picture. The painter's pen and brush are changed and not restored.
void lock(QPainter& p, const QColor& color) {
    p.setPen(QPen(color, 2.2));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. It ends at
    // height 11 (4 plus half of 14), where the two lines take over; they run to 14, one unit into
    // the body, which is filled afterwards and covers their ends.
    p.drawArc(QRectF(9, 4, 12, 14), 0, 180 * 16);
    p.drawLine(QPointF(9, 11), QPointF(9, 14));
    p.drawLine(QPointF(21, 11), QPointF(21, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(6, 13, 18, 14), 2.5, 2.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(15, 19), 2, 2);
    p.drawRect(QRectF(14.2, 19, 1.6, 4.5));
}

Entry star(bool filled) {
    // Captured by value, since the drawing runs after star() has returned.
    return {QSize(30, 30), [filled](QPainter& p) {
                p.setPen(QPen(kGold.darker(115), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(filled ? kGold : QColor(Qt::white));
                // The centre sits at 16, not 15, because a five-pointed star reaches further above
                // its centre than below: this one spans about 3.5 to 26.1.
                p.drawPolygon(starShape(QPointF(15, 16), 12.5, 5.3));
                if (!filled) {
                    p.setPen(QPen(kGold.darker(115), 2.2, Qt::SolidLine, Qt::RoundCap));
                    p.drawLine(QPointF(15, 12), QPointF(15, 20));
                    p.drawLine(QPointF(11, 16), QPointF(19, 16));
                }
            }};
}

// The home's entries: the tournament's trophy with the action's mark.
enum class Mark { podium, plus, bubble };

Entry homeIcon(Mark mark) {
    return {QSize(40, 40), [mark](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(kPurple);
                p.drawEllipse(QRectF(1, 1, 38, 38));
                p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                switch (mark) {
                case Mark::podium:
                    // The three bars stand on the same base line, 29 (20 + 9, 13 + 16, 23 + 6),
                    // and touch at x 16 and 24.
                    p.drawRect(QRectF(9, 20, 7, 9));
                    p.drawRect(QRectF(16, 13, 8, 16));
                    p.drawRect(QRectF(24, 23, 7, 6));
                    break;
                case Mark::plus:
                    p.drawLine(QPointF(20, 11), QPointF(20, 29));
                    p.drawLine(QPointF(11, 20), QPointF(29, 20));
                    break;
                case Mark::bubble:
                    p.drawRoundedRect(QRectF(9, 11, 22, 14), 4, 4);
                    p.drawLine(QPointF(14, 25), QPointF(12, 30));
                    break;
                }
            }};
}

Entry filter(bool on) {
    return {QSize(24, 24), [on](QPainter& p) {
                QPainterPath funnel;
                funnel.moveTo(3, 4);
                funnel.lineTo(21, 4);
                funnel.lineTo(14, 12);
                funnel.lineTo(14, 20);
                funnel.lineTo(10, 18);
                funnel.lineTo(10, 12);
                funnel.closeSubpath();
                p.setPen(QPen(on ? kPurple : QColor(0x99, 0x99, 0x99), 1.8, Qt::SolidLine, Qt::RoundCap,
                              Qt::RoundJoin));
                p.setBrush(on ? kPurple : QColor(Qt::transparent));
                p.drawPath(funnel);
            }};
}

Entry mark(bool check) {
    return {QSize(20, 20), [check](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(check ? QColor(0x2e, 0xa0, 0x4f) : QColor(0xd3, 0x2f, 0x2f));
                p.drawEllipse(QRectF(1, 1, 18, 18));
                p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                if (check) {
                    p.drawPolyline(QPolygonF({QPointF(5.5, 10.5), QPointF(8.8, 13.6), QPointF(14.5, 6.8)}));
                } else {
                    p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
                    p.drawLine(QPointF(6.5, 13.5), QPointF(13.5, 6.5));
                }
            }};
}

const QHash<QString, Entry>& table() {
    // Initialised once, on the first call. Names have to be unique, as a second insert under the
    // same key would replace the first.
    static const QHash<QString, Entry> t = [] {
        QHash<QString, Entry> out;
        out.insert(QStringLiteral("icon-cadenas-tp"), {QSize(30, 30), [](QPainter& p) { lock(p, kInk); }});
        out.insert(QStringLiteral("star-on"), star(true));
        out.insert(QStringLiteral("star-plus"), star(false));
        out.insert(QStringLiteral("icon-tp-classement"), homeIcon(Mark::podium));
        out.insert(QStringLiteral("icon-tp-creer2"), homeIcon(Mark::plus));
        out.insert(QStringLiteral("icon-tp-messagerie"), homeIcon(Mark::bubble));
        out.insert(QStringLiteral("icon-filter-on"), filter(true));
        out.insert(QStringLiteral("icon-filter-off"), filter(false));
        out.insert(QStringLiteral("check-green"), mark(true));
        out.insert(QStringLiteral("cross-red"), mark(false));
        out.insert(QStringLiteral("header-tp"), {QSize(60, 60), [](QPainter& p) {
                                                     p.setPen(QPen(Qt::white, 2.5));
                                                     p.setBrush(QColor(255, 255, 255, 40));
                                                     p.drawEllipse(QRectF(4, 4, 52, 52));
                                                     // Scaled only after the circle is drawn, so the
                                                     // circle keeps its 60 by 60 coordinates while the
                                                     // lock's 30 by 30 ones are stretched over the same
                                                     // area.
                                                     p.scale(2, 2);
                                                     lock(p, Qt::white);
                                                 }});
        return out;
    }();
    return t;
}

} // namespace

bool PTArt::contains(const QString& name) {
    return table().contains(name);
}

QStringList PTArt::names() {
    return PaintedArtTable::names(table());
}

QPixmap PTArt::named(const QString& name, const QSizeF& size) {
    return PaintedArtTable::pixmap(table(), name, size);
}

} // namespace qv
