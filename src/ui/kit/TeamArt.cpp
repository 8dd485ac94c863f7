/*
 * Paints the team championship's badges, cup and icons from vector shapes and finds them by name.
 * The makers paint nothing themselves: each returns an Entry, a size with a closure that draws
 * once it is handed a painter. table() collects these entries on first use, and the public methods
 * search that shared hash or pass it to PaintedArtTable. Coordinates inside a closure are absolute
 * within its entry's size, so changing a size alone would not scale the drawing.
 */
#include "ui/kit/TeamArt.h"

#include "ui/kit/PaintedArtTable.h"
#include "ui/kit/UIDefs.h"

#include <QPainterPath>

#include <functional>

#include <cmath>

namespace qv {

namespace {

// The closure can run long after the function that made it has returned, so the makers capture
// their arguments by value.
struct Entry {
    QSize size;
    std::function<void(QPainter&)> draw;
};

// A shield with the division's digit; "-" for no division. The dark form sits on light pages, the
// white one on the green panels.
Entry badge(int digit, bool white) {
    return {QSize(TeamArt::kBadgeSide, TeamArt::kBadgeSide), [digit, white](QPainter& p) {
                // Indexed by the digit, 0 being the grey of no division. A further division in
                // table() needs its colour here first, or the index would run past the seven
                // entries.
                static const QColor tiers[] = {QColor(0x9a, 0x9a, 0x9a), QColor(0xd4, 0xa0, 0x17),
                                               QColor(0x9e, 0xa7, 0xb0), QColor(0xb0, 0x6c, 0x3b),
                                               QColor(0x2f, 0x7d, 0xc0), QColor(0x3a, 0x9a, 0x5b),
                                               QColor(0x7a, 0x5c, 0xb0)};
                QPainterPath shield;
                shield.moveTo(6, 5);
                shield.lineTo(34, 5);
                shield.lineTo(34, 20);
                // The two curves mirror each other about x = 20 and meet at the tip (20, 37): 34
                // and 27 on the right answer to 6 and 13 on the left.
                shield.cubicTo(34, 29, 27, 34, 20, 37);
                shield.cubicTo(13, 34, 6, 29, 6, 20);
                shield.closeSubpath();
                const QColor tier = tiers[digit];
                // The white form takes nothing from the tier: its fill is white at alpha 40 of
                // 255, about 16 %, so the panel shows through. In the dark form, darker(140)
                // divides the colour's value by 1.4 for the rim.
                p.setPen(QPen(white ? QColor(Qt::white) : tier.darker(140), 2));
                p.setBrush(white ? QColor(255, 255, 255, 40) : tier);
                p.drawPath(shield);
                // drawText takes its colour from the pen, so the rim's pen must be replaced before
                // the digit is drawn.
                p.setPen(Qt::white);
                p.setFont(UIDefs::boldFontOfSize(17));
                p.drawText(QRectF(6, 6, 28, 26), Qt::AlignCenter,
                           digit == 0 ? QStringLiteral("-") : QString::number(digit));
            }};
}

// The championship's own mark on the green panels: a white cup, no division's.
Entry cup() {
    return {QSize(TeamArt::kBadgeSide, TeamArt::kBadgeSide), [](QPainter& p) {
                p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(QColor(255, 255, 255, 40));
                QPainterPath bowl;
                bowl.moveTo(11, 6);
                bowl.lineTo(29, 6);
                bowl.cubicTo(29, 18, 25, 23, 20, 24);
                bowl.cubicTo(15, 23, 11, 18, 11, 6);
                bowl.closeSubpath();
                p.drawPath(bowl);
                p.setBrush(Qt::NoBrush);
                // Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock.
                // A half turn from 90° runs down the left side and one from −90° up the right, so
                // both handles bulge away from the bowl.
                p.drawArc(QRectF(5, 8, 8, 9), 90 * 16, 180 * 16);
                p.drawArc(QRectF(27, 8, 8, 9), -90 * 16, 180 * 16);
                p.drawLine(QPointF(20, 24), QPointF(20, 30));
                p.drawLine(QPointF(13, 33), QPointF(27, 33));
                p.drawLine(QPointF(15, 30), QPointF(25, 30));
            }};
}

// The team icons: a figure (or two) in the team's green with the action's mark beside it.
enum class Mark { none, plus, in, out, envelope, podium, bubble, star, eye, pencil, cross, magnifier, swap };

// Draws with the painter's current pen and brush, scaled by s around (x, y). The body's curve
// stays below its control points and peaks at y + 0.1 s. With y = 16 and s = 14 the head spans
// about 5.8 to 13.6 and the body 17.4 to 23.7, which leaves a gap for the neck.
void person(QPainter& p, qreal x, qreal y, qreal s) {
    p.drawEllipse(QPointF(x, y - s * 0.45), s * 0.28, s * 0.28);
    QPainterPath body;
    body.moveTo(x - s * 0.5, y + s * 0.55);
    body.cubicTo(x - s * 0.5, y - s * 0.05, x + s * 0.5, y - s * 0.05, x + s * 0.5, y + s * 0.55);
    body.closeSubpath();
    p.drawPath(body);
}

// A people value of 0 leaves the mark alone, 1 draws the front figure, and 2 or more adds a paler
// one behind it.
Entry icon(int people, Mark mark) {
    return {QSize(30, 30), [people, mark](QPainter& p) {
                const QColor green(0x2e, 0x7d, 0x4f);
                p.setPen(Qt::NoPen);
                p.setBrush(green);
                // The rear figure goes first, so that the front one covers the overlap: they span
                // x 10.5 to 23.5 and 4 to 18.
                if (people >= 2) {
                    p.setBrush(green.lighter(150));
                    person(p, 17, 15, 13);
                    p.setBrush(green);
                }
                if (people >= 1)
                    person(p, 11, 16, 14);
                // Figures are fills without outline, marks the reverse. With the green brush left
                // on, closed marks such as the envelope and the eye would be filled.
                p.setBrush(Qt::NoBrush);
                p.setPen(QPen(QColor(0x33, 0x33, 0x33), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                // Shared centre of several marks, low on the right. The plus reaches x = 28, or
                // 29.1 with half the pen's width, and so stays inside the 30 pixels.
                const QPointF c(23, 22);
                switch (mark) {
                case Mark::none:
                    break;
                case Mark::plus:
                    p.drawLine(c + QPointF(-5, 0), c + QPointF(5, 0));
                    p.drawLine(c + QPointF(0, -5), c + QPointF(0, 5));
                    break;
                case Mark::in:
                    p.drawLine(QPointF(17, 22), QPointF(28, 22));
                    // The head sits at the left end and points towards the figure; Mark::out keeps
                    // the shaft and puts the head at the right end.
                    p.drawPolyline(QPolygonF({QPointF(21, 18), QPointF(17, 22), QPointF(21, 26)}));
                    break;
                case Mark::out:
                    p.drawLine(QPointF(17, 22), QPointF(28, 22));
                    p.drawPolyline(QPolygonF({QPointF(24, 18), QPointF(28, 22), QPointF(24, 26)}));
                    break;
                case Mark::envelope:
                    p.drawRect(QRectF(16, 17, 12, 9));
                    p.drawPolyline(QPolygonF({QPointF(16, 17), QPointF(22, 22), QPointF(28, 17)}));
                    break;
                case Mark::podium:
                    // The steps share the base y = 27 and differ in their tops, 18, 12 and 21.
                    // They begin at x = 3, where the front figure would stand.
                    p.drawRect(QRectF(3, 18, 7, 9));
                    p.drawRect(QRectF(10, 12, 8, 15));
                    p.drawRect(QRectF(18, 21, 8, 6));
                    break;
                case Mark::bubble:
                    p.drawRoundedRect(QRectF(15, 14, 13, 9), 3, 3);
                    p.drawLine(QPointF(18, 23), QPointF(17, 27));
                    break;
                case Mark::star: {
                    QPolygonF star;
                    // Ten corners, 36° apart, alternate between the outer and inner radius. The
                    // sine is negated because y grows downwards: k = 0 gives the top point (23,
                    // 16), k = 1 the notch near (21.5, 19.9).
                    for (int k = 0; k < 10; ++k) {
                        const qreal r = k % 2 == 0 ? 6 : 2.6;
                        const qreal a = M_PI / 2 + k * M_PI / 5;
                        star << c + QPointF(r * std::cos(a), -r * std::sin(a));
                    }
                    p.drawPolygon(star);
                    break;
                }
                case Mark::eye:
                    p.drawEllipse(c, 6, 3.5);
                    p.drawEllipse(c, 1.2, 1.2);
                    break;
                case Mark::pencil:
                    // Drawn alone across the icon: a bare stroke in the figure's corner read as nothing.
                    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                    // The pencil is filled, unlike the other marks, so it sets the brush again
                    // after the reset above.
                    p.setBrush(green);
                    p.drawPolygon(QPolygonF({QPointF(6, 24), QPointF(11.7, 22.6), QPointF(23.7, 10.6),
                                             QPointF(19.4, 6.3), QPointF(7.4, 18.3)}));
                    // These strokes cross the filled outline: the first parts the point from the
                    // shaft, the second marks off the far end.
                    p.drawLine(QPointF(11.7, 22.6), QPointF(7.4, 18.3));
                    p.drawLine(QPointF(21.6, 12.7), QPointF(17.3, 8.4));
                    break;
                case Mark::cross:
                    p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
                    p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
                    break;
                case Mark::magnifier:
                    p.drawEllipse(QPointF(21, 20), 4, 4);
                    p.drawLine(QPointF(24, 23), QPointF(28, 27));
                    break;
                case Mark::swap:
                    p.drawLine(QPointF(16, 19), QPointF(28, 19));
                    p.drawPolyline(QPolygonF({QPointF(25, 16), QPointF(28, 19), QPointF(25, 22)}));
                    p.drawLine(QPointF(16, 25), QPointF(28, 25));
                    p.drawPolyline(QPolygonF({QPointF(19, 22), QPointF(16, 25), QPointF(19, 28)}));
                    break;
                }
            }};
}

// A local static is initialised once, even when threads race for the first call. The reference
// stays valid for callers until the program's statics are destroyed.
const QHash<QString, Entry>& table() {
    static const QHash<QString, Entry> t = [] {
        QHash<QString, Entry> out;
        // Digit 3 gives "division3" and "division3w".
        for (int digit = 0; digit <= 6; ++digit) {
            out.insert(QStringLiteral("division%1").arg(digit), badge(digit, false));
            out.insert(QStringLiteral("division%1w").arg(digit), badge(digit, true));
        }
        out.insert(QStringLiteral("championshipw"), cup());
        const struct {
            const char* name;
            int people;
            Mark mark;
        } icons[] = {
            {"icon-creer-equipe", 2, Mark::plus},
            {"icon-rejoindre-equipe", 2, Mark::in},
            {"icon-gerer-invitations", 1, Mark::envelope},
            {"icon-tour-classement", 0, Mark::podium},
            {"icon-messages-equipe", 2, Mark::bubble},
            {"icon-manager-equipe", 1, Mark::star},
            {"icon-voir-equipe", 2, Mark::eye},
            {"icon-quitter-equipe", 1, Mark::out},
            {"icon-editer-presentation", 0, Mark::pencil},
            {"icon-dissoudre-equipe", 2, Mark::cross},
            {"icon-rechercher-joueur", 1, Mark::magnifier},
            {"icon-transfert-capitanat", 1, Mark::swap},
            {"icon-teamplayer", 1, Mark::none},
        };
        // The name is the key, and insert replaces an equal key, so a repeated name would drop the
        // earlier picture.
        for (const auto& i : icons)
            out.insert(QString::fromLatin1(i.name), icon(i.people, i.mark));
        return out;
    }();
    return t;
}

} // namespace

// The match is exact, including case. A first call here fills the table but paints nothing.
bool TeamArt::contains(const QString& name) {
    return table().contains(name);
}

QStringList TeamArt::names() {
    return PaintedArtTable::names(table());
}

QPixmap TeamArt::named(const QString& name, const QSizeF& size) {
    return PaintedArtTable::pixmap(table(), name, size);
}

} // namespace qv
