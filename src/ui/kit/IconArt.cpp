/*
 * Draws the small pictures of the interface from code. Each has an entry in one table, giving its
 * name, its natural size and a function that paints it with fixed coordinates in a box of that
 * size, starting at (0, 0). The helpers before the table build shapes that entries share or that
 * are too long to write inline, such as a person, a fan of cards or text turned into an outline.
 * The table is built on first use, and the public functions pass it to PaintedArtTable together
 * with their arguments.
 */
#include "ui/kit/IconArt.h"

#include "ui/kit/CardArt.h"
#include "ui/kit/PaintedArtTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace qv {

namespace {

using Draw = std::function<void(QPainter&)>; // draws in a box of the natural size

// The size is also the coordinate space of the draw function: changing one without the other
// leaves the picture cropped or off centre.
struct Icon {
    QSize size;
    Draw draw;
};

const QColor kInk(40, 44, 52);

// Fits text into a box by its outline, so the box and not the font size decides how large it
// appears. The smaller of the two ratios keeps the proportions: an outline of 60 by 30 in a box of
// 44 by 16 is scaled by 0.533 to 32 by 16. The text must leave a visible outline, because its
// width and height are divisors.
QPainterPath centredText(const QString& text, const QFont& font, const QRectF& box) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF b = path.boundingRect();
    const qreal s = qMin(box.width() / b.width(), box.height() / b.height());
    // The calls apply to a point in reverse order: the outline's centre moves to the origin, is
    // scaled there, and then goes to the centre of the box.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

// A head and shoulders in box.
QPainterPath person(const QRectF& box) {
    // All points are fractions of the box, so the figure stretches with it. The head reaches down
    // to 52% of the height and the shoulders begin at 56%, which leaves a narrow gap between them.
    QPainterPath p;
    const qreal w = box.width(), h = box.height();
    p.addEllipse(QPointF(box.left() + w * 0.5, box.top() + h * 0.3), w * 0.22, h * 0.22);
    QPainterPath body;
    body.moveTo(box.left() + w * 0.08, box.bottom());
    body.cubicTo(box.left() + w * 0.08, box.top() + h * 0.62, box.left() + w * 0.3, box.top() + h * 0.56,
                 box.left() + w * 0.5, box.top() + h * 0.56);
    // Mirrors the first curve about the middle of the box, 0.3 becoming 0.7 and 0.08 becoming
    // 0.92; change both together to keep the shoulders even.
    body.cubicTo(box.left() + w * 0.7, box.top() + h * 0.56, box.left() + w * 0.92, box.top() + h * 0.62,
                 box.left() + w * 0.92, box.bottom());
    body.closeSubpath();
    return p.united(body);
}

// Leaves a margin of 7% at the sides and 6% above and below: for a side of 24 the suit gets a box
// of 20.64 by 21.12 at (1.68, 1.44).
void suitIcon(QPainter& p, int suit, qreal side) {
    const qreal w = side * 0.86;
    p.fillPath(CardArt::suitPath(suit, QRectF((side - w) / 2, side * 0.06, w, side * 0.88)),
               CardArt::suitColor(suit, CardArt::Variant::TwoColours));
}

// Paints three overlapping cards for a choice of deck, later ones on top of earlier ones. The work
// is done in two passes over the same placement: one to measure the fan, one to draw it.
void pickerIcon(QPainter& p, bool french, bool fourColours) {
    const auto variant = fourColours ? CardArt::Variant::FourColours : CardArt::Variant::TwoColours;
    struct Shown {
        int rank;
        int suit;
        qreal angle;
        qreal dx;
    };
    const Shown cards[3] = {{12, 0, -14, -34}, {11, 3, 0, 0}, {10, 2, 14, 34}};
    // The origin is the middle of the bottom edge, so each card turns about its foot. The feet
    // stand at x 41, 75 and 109, all at y 110.
    const QRectF card(-32, -100, 64, 100);
    const auto placed = [](const Shown& c) {
        QTransform t;
        t.translate(75 + c.dx, 110);
        t.rotate(c.angle);
        return t;
    };
    // The fan is wider than the picture: scaled to fit whole, end cards included.
    QRectF fan;
    for (const Shown& c : cards)
        fan |= placed(c).mapRect(card);
    const QRectF box(2, 2, 146, 116);
    // The tilted end cards make the fan about 178 wide and 113 high, so the width decides and the
    // scale is about 0.82.
    const qreal scale = qMin(box.width() / fan.width(), box.height() / fan.height());
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-fan.center());
    for (const Shown& c : cards) {
        CardArt::Face face;
        face.rank = c.rank;
        face.suit = c.suit;
        face.french = french;
        // Suits 0 and 1 keep the two-colour variant in both cases; only the second and third
        // cards, suits 3 and 2, can show the difference.
        face.variant = c.suit >= 2 ? variant : CardArt::Variant::TwoColours;
        p.save();
        // The true argument combines the placement with the fan's scaling instead of replacing it,
        // and save() and restore() keep one card's tilt from reaching the next.
        p.setTransform(placed(c), true);
        CardArt::drawFace(p, card, face);
        p.restore();
    }
}

// Joins eight teeth to a disc and cuts the hole out last, so that nothing fills it again.
void gear(QPainter& p) {
    QPainterPath teeth;
    const QPointF c(20, 20);
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        QPainterPath tooth;
        // The tooth points up from the origin, from radius 9 to 17, before it is turned and moved.
        // Its foot lies 3.5 inside the disc of radius 12.5, so no gap shows where they meet, and
        // 4.5 stands out.
        tooth.addRoundedRect(QRectF(-3.5, -17, 7, 8), 1.5, 1.5);
        teeth = teeth.united(t.map(tooth));
    }
    QPainterPath ring;
    ring.addEllipse(c, 12.5, 12.5);
    QPainterPath hole;
    hole.addEllipse(c, 5.5, 5.5);
    p.fillPath(teeth.united(ring).subtracted(hole), kInk);
}

// The static table is filled once, on the first call, and is const from then on, so the reference
// stays valid for later callers.
const QHash<QString, Icon>& icons() {
    static const QHash<QString, Icon> table = [] {
        QHash<QString, Icon> t;
        t.insert(QStringLiteral("whitePixel"),
                 {QSize(1, 1), [](QPainter& p) { p.fillRect(QRectF(0, 0, 1, 1), Qt::white); }});
        // The position of a letter is the suit number given to CardArt, so a different order would
        // file the suits under the wrong names.
        const char* letters[4] = {"s", "h", "c", "d"};
        for (int suit = 0; suit < 4; ++suit) {
            for (int side : {24, 36}) {
                // Suit 0 at side 24 becomes "s-24-2c". The function captures suit and side by
                // value, because it runs long after the loop has ended.
                t.insert(QStringLiteral("%1-%2-2c").arg(QLatin1String(letters[suit])).arg(side),
                         {QSize(side, side), [suit, side](QPainter& p) { suitIcon(p, suit, side); }});
            }
        }
        // These four differ only in the two flags of pickerIcon(): first the french faces, then
        // the four colours.
        t.insert(QStringLiteral("FR2C"), {QSize(150, 120), [](QPainter& p) { pickerIcon(p, true, false); }});
        t.insert(QStringLiteral("FR4C"), {QSize(150, 120), [](QPainter& p) { pickerIcon(p, true, true); }});
        t.insert(QStringLiteral("US2C"), {QSize(150, 120), [](QPainter& p) { pickerIcon(p, false, false); }});
        t.insert(QStringLiteral("US4C"), {QSize(150, 120), [](QPainter& p) { pickerIcon(p, false, true); }});
        t.insert(QStringLiteral("avatar"), {QSize(128, 128), [](QPainter& p) {
                                                p.setPen(Qt::NoPen);
                                                p.setBrush(QColor(205, 210, 218));
                                                p.drawEllipse(QRectF(0, 0, 128, 128));
                                                QPainterPath clip;
                                                clip.addEllipse(QRectF(0, 0, 128, 128));
                                                // The shoulders reach the bottom corners of their
                                                // box, outside the disc; the clip trims them to its
                                                // edge.
                                                p.setClipPath(clip);
                                                p.fillPath(person(QRectF(22, 20, 84, 108)),
                                                           QColor(250, 251, 253));
                                            }});
        t.insert(QStringLiteral("avatar-Quavindel"),
                 {QSize(128, 128), [](QPainter& p) {
                      p.setPen(Qt::NoPen);
                      p.setBrush(QVColors::tapis());
                      p.drawEllipse(QRectF(0, 0, 128, 128));
                      const QPointF c(64, 64);
                      for (int i = 0; i < 4; ++i) {
                          // Starts at the top and goes clockwise, as y grows downwards: suit 0 is
                          // above the centre, 1 to the right, 2 below and 3 to the left. Suit 0 is
                          // centred on (64, 34).
                          const qreal a = qDegreesToRadians(-90.0 + i * 90.0);
                          const QPointF s = c + QPointF(std::cos(a), std::sin(a)) * 30;
                          p.fillPath(CardArt::suitPath(i, QRectF(s.x() - 15, s.y() - 16, 30, 32)), Qt::white);
                      }
                  }});
        t.insert(QStringLiteral("picto_player"),
                 {QSize(24, 24), [](QPainter& p) { p.fillPath(person(QRectF(3, 1, 18, 22)), kInk); }});
        t.insert(QStringLiteral("ami_pastille"),
                 {QSize(32, 32), [](QPainter& p) {
                      p.setPen(QPen(Qt::white, 2));
                      p.setBrush(QColor(46, 160, 67));
                      p.drawEllipse(QRectF(1, 1, 30, 30));
                      // The figure sits left of the centre to leave room for the plus sign, whose
                      // arms cross at (23, 14).
                      p.fillPath(person(QRectF(6, 7, 15, 18)), Qt::white);
                      p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
                      p.drawLine(QPointF(23, 10), QPointF(23, 18));
                      p.drawLine(QPointF(19, 14), QPointF(27, 14));
                  }});
        t.insert(QStringLiteral("2players"), {QSize(32, 32), [](QPainter& p) {
                                                  p.setPen(QPen(Qt::white, 2));
                                                  p.setBrush(QColor(40, 110, 210));
                                                  p.drawEllipse(QRectF(1, 1, 30, 30));
                                                  // The half-transparent figure comes first, so that
                                                  // the solid one, 9 units further right, covers it
                                                  // where they overlap and appears to stand in front.
                                                  p.fillPath(person(QRectF(4, 8, 14, 17)),
                                                             QColor(255, 255, 255, 190));
                                                  p.fillPath(person(QRectF(13, 8, 14, 17)), Qt::white);
                                              }});
        t.insert(QStringLiteral("icon-capitaine"),
                 {QSize(32, 32), [](QPainter& p) {
                      // A captain's armband: a gold disc with a "C".
                      p.setPen(QPen(QColor(150, 108, 12), 2));
                      p.setBrush(QColor(242, 184, 36));
                      p.drawEllipse(QRectF(2, 2, 28, 28));
                      // The font size of 40 has no bearing on the size shown, since centredText()
                      // scales the letter to the box of 14 by 16.
                      p.fillPath(
                          centredText(QStringLiteral("C"), UIDefs::boldFontOfSize(40), QRectF(9, 8, 14, 16)),
                          Qt::white);
                  }});
        t.insert(QStringLiteral("icon-placedisponible"),
                 {QSize(64, 64), [](QPainter& p) {
                      p.setPen(QPen(QColor(160, 166, 176), 3, Qt::DashLine));
                      p.setBrush(Qt::NoBrush);
                      p.drawEllipse(QRectF(3, 3, 58, 58));
                      // A new solid pen, or the plus sign would be dashed like the circle.
                      p.setPen(QPen(QColor(160, 166, 176), 5, Qt::SolidLine, Qt::RoundCap));
                      p.drawLine(QPointF(32, 20), QPointF(32, 44));
                      p.drawLine(QPointF(20, 32), QPointF(44, 32));
                  }});
        // The current-player marker: a lit bar across the table's orange line, its arrow pointing
        // along the play to the label of the player whose turn it is; laid unturned, that label
        // is on its right.
        t.insert(QStringLiteral("trait"),
                 {QSize(26, 52), [](QPainter& p) {
                      // Runs across the full width of 26, while the bar covers only 4 to 22, so
                      // the bar's edges are already partly lightened towards the pale middle.
                      QLinearGradient g(0, 0, 26, 0);
                      g.setColorAt(0, QColor(255, 214, 120));
                      g.setColorAt(0.5, QColor(255, 250, 235));
                      g.setColorAt(1, QColor(255, 214, 120));
                      p.setPen(QPen(QColor(240, 140, 20), 2));
                      p.setBrush(g);
                      // A radius of 9 is half the bar's width, which makes both ends full half
                      // circles.
                      p.drawRoundedRect(QRectF(4, 3, 18, 46), 9, 9);
                      p.setPen(QPen(QColor(200, 90, 0), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                      p.setBrush(Qt::NoBrush);
                      // An open arrowhead with its tip at (18, 26), half way down the picture.
                      p.drawPolyline(QPolygonF{{9, 16}, {18, 26}, {9, 36}});
                  }});
        t.insert(QStringLiteral("mouse"), {QSize(48, 48), [](QPainter& p) {
                                               p.setPen(QPen(Qt::white, 3));
                                               p.setBrush(QColor(255, 255, 255, 60));
                                               p.drawRoundedRect(QRectF(13, 5, 22, 38), 11, 11);
                                               p.drawLine(QPointF(24, 6), QPointF(24, 20));
                                               p.drawLine(QPointF(13, 20), QPointF(35, 20));
                                               p.setPen(Qt::NoPen);
                                               p.setBrush(Qt::white);
                                               QPainterPath left;
                                               // Fills the left button. The limits 14.5 and 6.5 are
                                               // the body's edges at 13 and 5 plus half of the 3
                                               // wide pen, so the fill meets the inside of the
                                               // outline, and the curve follows the rounded corner.
                                               left.moveTo(24, 6.5);
                                               left.lineTo(24, 20);
                                               left.lineTo(14.5, 20);
                                               left.lineTo(14.5, 16);
                                               left.cubicTo(14.5, 10, 18, 6.5, 24, 6.5);
                                               p.drawPath(left);
                                           }});
        t.insert(QStringLiteral("croix"), {QSize(32, 32), [](QPainter& p) {
                                               p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap));
                                               p.drawLine(QPointF(8, 8), QPointF(24, 24));
                                               p.drawLine(QPointF(24, 8), QPointF(8, 24));
                                           }});
        t.insert(QStringLiteral("fl_stop"),
                 {QSize(64, 64), [](QPainter& p) {
                      QPolygonF octagon;
                      for (int i = 0; i < 8; ++i) {
                          // The offset of 22.5 degrees, half a step, puts flat sides at the top,
                          // bottom, left and right; without it the octagon would stand on a
                          // corner.
                          const qreal a = qDegreesToRadians(22.5 + i * 45.0);
                          octagon << QPointF(32 + 30 * std::cos(a), 32 + 30 * std::sin(a));
                      }
                      p.setPen(QPen(Qt::white, 2.5));
                      p.setBrush(QColor(206, 32, 41));
                      p.drawPolygon(octagon);
                      p.fillPath(centredText(QStringLiteral("STOP"), UIDefs::boldFontOfSize(40),
                                             QRectF(10, 24, 44, 16)),
                                 Qt::white);
                  }});
        t.insert(QStringLiteral("fl_alert"),
                 {QSize(64, 64), [](QPainter& p) {
                      p.setPen(QPen(Qt::white, 2.5));
                      p.setBrush(QColor(240, 140, 20));
                      p.drawEllipse(QRectF(3, 3, 58, 58));
                      // The text box shares the disc's centre (32, 32), and its corners lie about
                      // 24 away from it, so the word stays clear of the rim at 29.
                      p.fillPath(centredText(QStringLiteral("ALERT"), UIDefs::boldFontOfSize(40),
                                             QRectF(9, 25, 46, 14)),
                                 Qt::white);
                  }});
        t.insert(QStringLiteral("jeu"), {QSize(40, 40), [](QPainter& p) {
                                             p.setPen(QPen(kInk, 2.2));
                                             p.setBrush(Qt::NoBrush);
                                             p.save();
                                             // Each card is a rectangle centred on the origin, so
                                             // moving there first makes it tilt about its own
                                             // middle.
                                             p.translate(16, 22);
                                             p.rotate(-12);
                                             p.drawRoundedRect(QRectF(-9, -13, 18, 26), 3, 3);
                                             p.restore();
                                             p.save();
                                             p.translate(24, 20);
                                             p.rotate(10);
                                             // The white fill hides the lines of the first card
                                             // where the two overlap; the first one is left
                                             // unfilled.
                                             p.setBrush(Qt::white);
                                             p.drawRoundedRect(QRectF(-9, -13, 18, 26), 3, 3);
                                             p.fillPath(CardArt::suitPath(1, QRectF(-5, -5, 10, 10)), kInk);
                                             p.restore();
                                         }});
        t.insert(QStringLiteral("settings"), {QSize(40, 40), [](QPainter& p) { gear(p); }});
        t.insert(QStringLiteral("chat"),
                 {QSize(40, 40), [](QPainter& p) {
                      QPainterPath bubble;
                      bubble.addRoundedRect(QRectF(5, 7, 30, 21), 7, 7);
                      QPainterPath tail;
                      tail.addPolygon(QPolygonF{{12, 26}, {11, 34}, {20, 27}});
                      tail.closeSubpath();
                      p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                      p.setBrush(Qt::NoBrush);
                      // Joining bubble and tail first gives one continuous outline; drawn one by
                      // one, a line would cross the mouth of the tail.
                      p.drawPath(bubble.united(tail));
                      p.setPen(Qt::NoPen);
                      p.setBrush(kInk);
                      for (int i = 0; i < 3; ++i)
                          p.drawEllipse(QPointF(13 + i * 7, 17.5), 2, 2);
                  }});
        t.insert(QStringLiteral("alert"),
                 {QSize(32, 32), [](QPainter& p) {
                      QPainterPath tri;
                      tri.moveTo(16, 3);
                      tri.lineTo(30, 28);
                      tri.lineTo(2, 28);
                      tri.closeSubpath();
                      p.setPen(QPen(QColor(230, 140, 20), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                      p.setBrush(QColor(250, 176, 40));
                      p.drawPath(tri);
                      p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
                      p.drawLine(QPointF(16, 11), QPointF(16, 19));
                      // With a round cap a point is drawn as a dot as wide as the pen, here 3,
                      // which matches the stroke above it.
                      p.drawPoint(QPointF(16, 24));
                  }});
        t.insert(QStringLiteral("icon_alerte"),
                 {QSize(20, 20), [](QPainter& p) {
                      p.setPen(QPen(Qt::white, 1.5));
                      p.setBrush(QVColors::alertColor());
                      p.drawEllipse(QRectF(1, 1, 18, 18));
                      p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
                      p.drawLine(QPointF(10, 5.5), QPointF(10, 11));
                      p.drawPoint(QPointF(10, 14.5));
                  }});
        t.insert(QStringLiteral("radio_on"), {QSize(24, 24), [](QPainter& p) {
                                                  p.setPen(QPen(QColor(40, 110, 210), 2));
                                                  p.setBrush(Qt::white);
                                                  p.drawEllipse(QRectF(2, 2, 20, 20));
                                                  p.setPen(Qt::NoPen);
                                                  p.setBrush(QColor(40, 110, 210));
                                                  p.drawEllipse(QRectF(7, 7, 10, 10));
                                              }});
        // Uses the same circle as the switched-on picture, so that only the colour and the inner
        // dot change and nothing shifts when the two are swapped.
        t.insert(QStringLiteral("radio_off"), {QSize(24, 24), [](QPainter& p) {
                                                   p.setPen(QPen(QColor(150, 156, 166), 2));
                                                   p.setBrush(Qt::white);
                                                   p.drawEllipse(QRectF(2, 2, 20, 20));
                                               }});
        // The check toggle asks for them under these names.
        t.insert(QStringLiteral("radio-on"), t.value(QStringLiteral("radio_on")));
        t.insert(QStringLiteral("radio-off"), t.value(QStringLiteral("radio_off")));
        t.insert(QStringLiteral("flag-00"), {QSize(32, 24), [](QPainter& p) {
                                                 p.setPen(QPen(QColor(150, 156, 166), 1));
                                                 p.setBrush(QColor(236, 238, 242));
                                                 // The half-unit offset lets the 1 wide pen cover
                                                 // whole units, from 0 to 32 across and 0 to 24 down,
                                                 // so the frame stays inside the picture.
                                                 p.drawRect(QRectF(0.5, 0.5, 31, 23));
                                                 p.setPen(QPen(QColor(150, 156, 166), 1.4));
                                                 p.setBrush(Qt::NoBrush);
                                                 p.drawEllipse(QPointF(16, 12), 7, 7);
                                                 // The narrow ellipse is the meridian and the line
                                                 // below the equator, which turn the circle into a
                                                 // globe.
                                                 p.drawEllipse(QPointF(16, 12), 3, 7);
                                                 p.drawLine(QPointF(9, 12), QPointF(23, 12));
                                             }});
        return t;
    }();
    return table;
}

} // namespace

QStringList IconArt::names() {
    return PaintedArtTable::names(icons());
}

QSize IconArt::naturalSize(const QString& name) {
    return PaintedArtTable::naturalSize(icons(), name);
}

// The functions in the table know only their natural box, so fitting that to rect is left to
// PaintedArtTable, whose result is returned as it is.
bool IconArt::draw(QPainter& painter, const QRectF& rect, const QString& name) {
    return PaintedArtTable::draw(icons(), painter, rect, name);
}

} // namespace qv
