/*
 * Paints simplified country flags with QPainter, one closure per two-letter code. The closures are
 * composed from a few shape helpers (bands, discs, stars, crosses, crescents) that paint one layer
 * over another, so the order of calls inside a flag decides what stays visible. makeFlags()
 * gathers them into a hash that flags() builds once, and the public functions pass that hash to
 * PaintedArtTable. The helpers share no state except the painter, whose pen and brush they mostly
 * leave changed, so a step that draws with the painter directly sets both first.
 */
#include "ui/kit/FlagArt.h"

#include "ui/kit/PaintedArtTable.h"

#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

namespace qv {

namespace {

// Every flag is drawn in a 30 × 20 box; the flag view stretches it to its own proportion.
constexpr qreal W = 30;
// Both sides are qreal so that divisions stay fractional: H / 13 gives about 1.54, where integers
// would give 1.
constexpr qreal H = 20;

// One flag: the box its drawing is laid out in and the closure that paints it. The closure works
// in that box's coordinates and may leave another pen and brush behind.
struct Entry {
    QSize size;
    std::function<void(QPainter&)> draw;
};

// The colours as most flags print them, a few shared shades rather than each flag's own.
const QColor kRed(206, 17, 38);
const QColor kWhite(255, 255, 255);
const QColor kNavy(1, 33, 105);
const QColor kSky(117, 170, 219);
const QColor kYellow(252, 209, 22);
const QColor kGold(255, 206, 0);
const QColor kBlack(0, 0, 0);
const QColor kOrange(255, 130, 0);

using Stripes = std::initializer_list<std::pair<QColor, qreal>>;

// fillRect() takes its colour as an argument and ignores the painter's pen and brush, so bands can
// be laid between outlined shapes without resetting either.
void fill(QPainter& p, const QColor& c, const QRectF& r) {
    p.fillRect(r, c);
}

// Stripes run from the top, each with a weight instead of a height. For weights 2, 1, 1 the total
// is 4 and the heights are 10, 5 and 5. The weights must add up to more than zero.
void horizontal(QPainter& p, Stripes stripes) {
    qreal total = 0;
    for (const auto& s : stripes)
        total += s.second;
    qreal y = 0;
    for (const auto& s : stripes) {
        const qreal h = H * s.second / total;
        // A hair taller, so that antialiasing leaves no seam between stripes.
        fill(p, s.first, QRectF(0, y, W, h + 0.05));
        // Advances by the exact height, without the overlap, so the extra 0.05 never adds up; the
        // next stripe simply paints over it.
        y += h;
    }
}

// The same weighting from the hoist to the right: weights 2 and 3 give widths of 12 and 18.
void vertical(QPainter& p, Stripes stripes) {
    qreal total = 0;
    for (const auto& s : stripes)
        total += s.second;
    qreal x = 0;
    for (const auto& s : stripes) {
        const qreal w = W * s.second / total;
        fill(p, s.first, QRectF(x, 0, w + 0.05, H));
        x += w;
    }
}

void h3(QPainter& p, const QColor& a, const QColor& b, const QColor& c) {
    horizontal(p, {{a, 1}, {b, 1}, {c, 1}});
}

void v3(QPainter& p, const QColor& a, const QColor& b, const QColor& c) {
    vertical(p, {{a, 1}, {b, 1}, {c, 1}});
}

// Colour a takes the first stripe and every second one after it. An odd count therefore begins and
// ends with a (13 stripes are seven of a and six of b), while an even count ends with b.
void alternating(QPainter& p, const QColor& a, const QColor& b, int count) {
    const qreal h = H / count;
    for (int i = 0; i < count; ++i)
        fill(p, i % 2 ? b : a, QRectF(0, i * h, W, h + 0.05));
}

// Without a pen the disc ends exactly at r; an outline would widen it by half its width.
void disc(QPainter& p, const QColor& c, QPointF centre, qreal r) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(centre, r, r);
}

void polygon(QPainter& p, const QColor& c, std::initializer_list<QPointF> points) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

// A star with its first point straight up, since y grows downwards and -90° is the top. The turn
// is in radians and runs clockwise on screen, so -M_PI / 2 makes the first point face the hoist.
void star(QPainter& p, const QColor& c, QPointF centre, qreal r, int points = 5, qreal turn = 0) {
    QPolygonF shape;
    // The ratio 0.382 puts the edges of a five-pointed star in line with each other, as in a
    // pentagram: r = 3 gives an inner radius of about 1.15. Other stars use half the radius, which
    // callers rely on when a disc has to cover the notches.
    const qreal inner = points == 5 ? r * 0.382 : r * 0.5;
    for (int i = 0; i < 2 * points; ++i) {
        // Outer and inner corners alternate at half the angle between two points, so five points
        // give ten corners 36° apart.
        const qreal a = -M_PI / 2 + turn + i * M_PI / points;
        const qreal d = i % 2 ? inner : r;
        shape << centre + QPointF(d * std::cos(a), d * std::sin(a));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(shape);
}

// The cross of the northern countries, its upright nearer the hoist.
void nordic(QPainter& p, const QColor& field, const QColor& cross, const QColor& inner = QColor()) {
    fill(p, field, QRectF(0, 0, W, H));
    fill(p, cross, QRectF(8, 0, 4.4, H));
    fill(p, cross, QRectF(0, 7.8, W, 4.4));
    // The default inner colour is an invalid QColor, which marks a flag with a plain cross.
    // Otherwise a bar of 2.2 is centred on the one of 4.4 and leaves 1.1 of the cross colour on
    // either side; a change to one pair of rectangles needs the same shift in the other.
    if (inner.isValid()) {
        fill(p, inner, QRectF(9.1, 0, 2.2, H));
        fill(p, inner, QRectF(0, 8.9, W, 2.2));
    }
}

// Nothing is cut out: a second disc in the ground colour covers part of the first, so ground must
// match what already lies there. The horns open to the right only when shift exceeds 0.2 r. With r
// = 5 and shift = 1.3 the covering disc reaches 5.3 from the centre, just past the edge at 5.
void crescent(QPainter& p, const QColor& c, const QColor& ground, QPointF centre, qreal r, qreal shift) {
    disc(p, c, centre, r);
    disc(p, ground, centre + QPointF(shift, 0), r * 0.8);
}

// The union flag in the rectangle r, as the canton of other flags or on its own.
void unionFlag(QPainter& p, const QRectF& r) {
    // The clip, the transform, the pen and the brush all change below; restoring them lets the
    // caller go on in its own 30 × 20 coordinates.
    p.save();
    // Set before the transform, so r is still in the caller's coordinates. The wide diagonals run
    // past the corners and would otherwise spill out of a canton.
    p.setClipRect(r);
    p.translate(r.topLeft());
    // Everything below is laid out for the full box and shrinks with it, pen widths included: in a
    // canton of 15 × 10 the white diagonals are 2 wide instead of 4.
    p.scale(r.width() / W, r.height() / H);
    fill(p, kNavy, QRectF(0, 0, W, H));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kWhite, 4));
    p.drawLine(QPointF(0, 0), QPointF(W, H));
    p.drawLine(QPointF(0, H), QPointF(W, 0));
    p.setPen(QPen(QColor(200, 16, 46), 1.4));
    p.drawLine(QPointF(0, 0), QPointF(W, H));
    p.drawLine(QPointF(0, H), QPointF(W, 0));
    // The upright cross comes after the diagonals because it has to hide their crossing. The red
    // bars are 3.6 wide on white ones of 6, which leaves a white edge of 1.2 on each side.
    fill(p, kWhite, QRectF(12, 0, 6, H));
    fill(p, kWhite, QRectF(0, 7, W, 6));
    fill(p, QColor(200, 16, 46), QRectF(13.2, 0, 3.6, H));
    fill(p, QColor(200, 16, 46), QRectF(0, 8.2, W, 3.6));
    p.restore();
}

// A ring, not a filled disc. The line is centred on r, so r = 4 covers from 3.6 to 4.4.
void emblem(QPainter& p, const QColor& c, QPointF centre, qreal r) {
    p.setPen(QPen(c, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, r, r);
}

// Builds the whole table. The grouping below only helps the reader, as a hash keeps no order.
QHash<QString, Entry> makeFlags() {
    QHash<QString, Entry> t;
    // Gives each flag the same box. Inserting a code a second time replaces the earlier drawing
    // without a warning, so check that a new code is not in the table yet.
    const auto add = [&t](const char* code, std::function<void(QPainter&)> draw) {
        t.insert(QString::fromLatin1(code), {QSize(int(W), int(H)), std::move(draw)});
    };

    // Three bands across.
    add("DE", [](QPainter& p) { h3(p, kBlack, QColor(221, 0, 0), kGold); });
    add("NL", [](QPainter& p) { h3(p, QColor(174, 28, 40), kWhite, QColor(33, 70, 139)); });
    add("LU", [](QPainter& p) { h3(p, QColor(237, 41, 57), kWhite, QColor(0, 161, 222)); });
    add("RU", [](QPainter& p) { h3(p, kWhite, QColor(0, 57, 166), QColor(213, 43, 30)); });
    add("HU", [](QPainter& p) { h3(p, QColor(205, 42, 62), kWhite, QColor(67, 111, 77)); });
    add("BG", [](QPainter& p) { h3(p, kWhite, QColor(0, 150, 110), QColor(214, 38, 18)); });
    add("LT", [](QPainter& p) { h3(p, QColor(253, 185, 19), QColor(0, 106, 68), QColor(193, 39, 45)); });
    add("EE", [](QPainter& p) { h3(p, QColor(0, 114, 206), kBlack, kWhite); });
    add("AT", [](QPainter& p) { h3(p, QColor(200, 16, 46), kWhite, QColor(200, 16, 46)); });
    add("AM", [](QPainter& p) { h3(p, QColor(217, 0, 18), QColor(0, 51, 160), QColor(242, 168, 0)); });
    add("BO", [](QPainter& p) { h3(p, QColor(213, 43, 30), QColor(249, 228, 0), QColor(0, 122, 51)); });
    add("GA", [](QPainter& p) { h3(p, QColor(0, 158, 96), kYellow, QColor(58, 117, 196)); });
    add("SL", [](QPainter& p) { h3(p, QColor(30, 181, 58), kWhite, QColor(0, 114, 198)); });
    add("YE", [](QPainter& p) { h3(p, kRed, kWhite, kBlack); });
    // Weights 2, 1, 2 give bands of 8, 4 and 8.
    add("LV", [](QPainter& p) {
        horizontal(p, {{QColor(158, 48, 57), 2}, {kWhite, 1}, {QColor(158, 48, 57), 2}});
    });
    add("UA", [](QPainter& p) { horizontal(p, {{QColor(0, 87, 183), 1}, {QColor(255, 215, 0), 1}}); });
    add("PL", [](QPainter& p) { horizontal(p, {{kWhite, 1}, {QColor(220, 20, 60), 1}}); });
    add("ID", [](QPainter& p) { horizontal(p, {{QColor(206, 17, 38), 1}, {kWhite, 1}}); });
    add("MC", [](QPainter& p) { horizontal(p, {{QColor(206, 17, 38), 1}, {kWhite, 1}}); });
    add("CO", [](QPainter& p) { horizontal(p, {{kYellow, 2}, {QColor(0, 56, 147), 1}, {kRed, 1}}); });
    // The weights add up to 6, so the middle band is a third of the height and the other four are
    // a sixth each.
    add("TH", [](QPainter& p) {
        horizontal(p, {{QColor(165, 25, 49), 1},
                       {kWhite, 1},
                       {QColor(45, 42, 74), 2},
                       {kWhite, 1},
                       {QColor(165, 25, 49), 1}});
    });
    add("MU", [](QPainter& p) {
        horizontal(
            p, {{QColor(234, 40, 57), 1}, {QColor(26, 32, 109), 1}, {kYellow, 1}, {QColor(0, 165, 81), 1}});
    });

    // Three bands upright.
    add("FR", [](QPainter& p) { v3(p, QColor(0, 35, 149), kWhite, QColor(237, 41, 57)); });
    add("IT", [](QPainter& p) { v3(p, QColor(0, 146, 70), kWhite, QColor(206, 43, 55)); });
    add("IE", [](QPainter& p) { v3(p, QColor(22, 155, 98), kWhite, QColor(255, 136, 62)); });
    add("BE", [](QPainter& p) { v3(p, kBlack, QColor(253, 218, 36), QColor(239, 51, 64)); });
    add("RO", [](QPainter& p) { v3(p, QColor(0, 43, 127), kYellow, QColor(206, 17, 38)); });
    add("TD", [](QPainter& p) { v3(p, QColor(0, 38, 100), QColor(254, 203, 0), QColor(198, 12, 48)); });
    add("ML", [](QPainter& p) { v3(p, QColor(20, 181, 58), kYellow, kRed); });
    add("GN", [](QPainter& p) { v3(p, kRed, kYellow, QColor(0, 148, 96)); });
    add("CI", [](QPainter& p) { v3(p, kOrange, kWhite, QColor(0, 158, 96)); });
    add("NG", [](QPainter& p) { v3(p, QColor(0, 135, 81), kWhite, QColor(0, 135, 81)); });
    add("PE", [](QPainter& p) { v3(p, QColor(217, 16, 35), kWhite, QColor(217, 16, 35)); });
    add("MX", [](QPainter& p) {
        v3(p, QColor(0, 104, 71), kWhite, QColor(206, 17, 38));
        disc(p, QColor(140, 90, 40), QPointF(15, 10), 2.6);
    });

    // Crosses.
    add("SE", [](QPainter& p) { nordic(p, QColor(0, 106, 167), QColor(254, 204, 0)); });
    add("DK", [](QPainter& p) { nordic(p, QColor(200, 16, 46), kWhite); });
    add("FI", [](QPainter& p) { nordic(p, kWhite, QColor(0, 47, 108)); });
    add("NO", [](QPainter& p) { nordic(p, QColor(186, 12, 47), kWhite, QColor(0, 32, 91)); });
    add("IS", [](QPainter& p) { nordic(p, QColor(2, 82, 156), kWhite, QColor(220, 30, 53)); });
    add("FO", [](QPainter& p) { nordic(p, kWhite, QColor(0, 101, 189), QColor(239, 48, 62)); });
    // Two bars of 4 by 12, both centred on (15, 10), make a cross with equal arms.
    add("CH", [](QPainter& p) {
        fill(p, QColor(218, 41, 28), QRectF(0, 0, W, H));
        fill(p, kWhite, QRectF(13, 4, 4, 12));
        fill(p, kWhite, QRectF(9, 8, 12, 4));
    });
    add("GB", [](QPainter& p) { unionFlag(p, QRectF(0, 0, W, H)); });
    // A stripe is 20 / 9, about 2.22 high. The canton of 11.1 therefore covers five stripes, and
    // the arms of its cross are one stripe wide and start two stripes in.
    add("GR", [](QPainter& p) {
        const QColor blue(13, 94, 175);
        alternating(p, blue, kWhite, 9);
        fill(p, blue, QRectF(0, 0, 11.1, 11.1));
        fill(p, kWhite, QRectF(4.45, 0, 2.2, 11.1));
        fill(p, kWhite, QRectF(0, 4.45, 11.1, 2.2));
    });

    // Stars, discs and crescents.
    add("JP", [](QPainter& p) {
        fill(p, kWhite, QRectF(0, 0, W, H));
        disc(p, QColor(188, 0, 45), QPointF(15, 10), 6);
    });
    add("BD", [](QPainter& p) {
        fill(p, QColor(0, 106, 78), QRectF(0, 0, W, H));
        disc(p, QColor(244, 42, 65), QPointF(13.5, 10), 6);
    });
    // drawPie() counts in sixteenths of a degree, anticlockwise from three o'clock. The first half
    // turn is thus the upper red half and the second the lower blue one.
    add("KR", [](QPainter& p) {
        fill(p, kWhite, QRectF(0, 0, W, H));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(205, 46, 58));
        p.drawPie(QRectF(10, 5, 10, 10), 0, 180 * 16);
        p.setBrush(QColor(0, 71, 160));
        p.drawPie(QRectF(10, 5, 10, 10), 180 * 16, 180 * 16);
        // The four trigrams, three bars each, square to the diagonals.
        const std::pair<QPointF, qreal> corners[] = {
            {QPointF(5, 4), -56.3}, {QPointF(25, 16), -56.3}, {QPointF(25, 4), 56.3}, {QPointF(5, 16), 56.3}};
        // The box's diagonal slopes by atan(20 / 30), about 33.7°, and a bar square to it by 90 -
        // 33.7 = 56.3°. The sign changes between the two diagonals.
        for (const auto& [centre, angle] : corners) {
            // Each corner moves and turns the painter, so without the save and restore the next
            // one would start from the last one's position.
            p.save();
            p.translate(centre);
            p.rotate(angle);
            for (int i = -1; i <= 1; ++i)
                fill(p, kBlack, QRectF(-2, i * 1.1 - 0.35, 4, 0.7));
            p.restore();
        }
    });
    add("CN", [](QPainter& p) {
        fill(p, QColor(238, 28, 37), QRectF(0, 0, W, H));
        star(p, QColor(255, 255, 0), QPointF(5, 5), 3);
        for (const QPointF& c : {QPointF(10, 2), QPointF(12, 4), QPointF(12, 7), QPointF(10, 9)})
            star(p, QColor(255, 255, 0), c, 1);
    });
    // The order makes the sun. The star's notches reach in to 1.8, the blue disc of 2.1 covers
    // them and separates the rays, and the white disc of 1.7 leaves a blue ring of 0.4.
    add("TW", [](QPainter& p) {
        fill(p, QColor(254, 0, 0), QRectF(0, 0, W, H));
        fill(p, QColor(0, 0, 149), QRectF(0, 0, 15, 10));
        star(p, kWhite, QPointF(7.5, 5), 3.6, 12);
        disc(p, QColor(0, 0, 149), QPointF(7.5, 5), 2.1);
        disc(p, kWhite, QPointF(7.5, 5), 1.7);
    });
    add("HK", [](QPainter& p) {
        fill(p, QColor(222, 41, 16), QRectF(0, 0, W, H));
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        // The same petal, standing on the flag's centre and reaching 6 upwards, is drawn five
        // times at steps of 72°.
        for (int i = 0; i < 5; ++i) {
            p.save();
            p.translate(15, 10);
            p.rotate(i * 72);
            p.drawEllipse(QRectF(-1.6, -6, 3.2, 6));
            p.restore();
        }
    });
    // The crescent lies wholly within the upper band, which is 10 high, so that band's red serves
    // as its ground. The five stars sit on a circle of 1.8 around (9, 5), starting at the top.
    add("SG", [](QPainter& p) {
        horizontal(p, {{QColor(239, 51, 64), 1}, {kWhite, 1}});
        crescent(p, kWhite, QColor(239, 51, 64), QPointF(6, 5), 3.4, 1.3);
        for (int i = 0; i < 5; ++i) {
            const qreal a = -M_PI / 2 + i * 2 * M_PI / 5;
            star(p, kWhite, QPointF(9 + 1.8 * std::cos(a), 5 + 1.8 * std::sin(a)), 0.7);
        }
    });
    add("IN", [](QPainter& p) {
        h3(p, QColor(255, 153, 51), kWhite, QColor(19, 136, 8));
        emblem(p, QColor(0, 0, 128), QPointF(15, 10), 2.6);
    });
    // The second triangle mirrors the first about y = 10 (6 becomes 14, 12 becomes 8). Both are
    // outlines, so that neither hides the other.
    add("IL", [](QPainter& p) {
        const QColor blue(0, 56, 184);
        fill(p, kWhite, QRectF(0, 0, W, H));
        fill(p, blue, QRectF(0, 2, W, 3));
        fill(p, blue, QRectF(0, 15, W, 3));
        p.setPen(QPen(blue, 0.9));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({QPointF(15, 6), QPointF(18.5, 12), QPointF(11.5, 12)}));
        p.drawPolygon(QPolygonF({QPointF(15, 14), QPointF(18.5, 8), QPointF(11.5, 8)}));
    });
    // The star has to follow the crescent: the covering disc reaches x = 16.3, while the star's
    // tip points to the hoist and lies at 14.6, so in the other order the tip would be painted
    // over.
    add("TR", [](QPainter& p) {
        fill(p, QColor(227, 10, 23), QRectF(0, 0, W, H));
        crescent(p, kWhite, QColor(227, 10, 23), QPointF(11, 10), 5, 1.3);
        star(p, kWhite, QPointF(17, 10), 2.4, 5, -M_PI / 2);
    });
    add("TN", [](QPainter& p) {
        fill(p, QColor(231, 0, 19), QRectF(0, 0, W, H));
        disc(p, kWhite, QPointF(15, 10), 5);
        // The ground here is the white of the disc below, not the red field. The covering disc
        // ends near x = 18.1, inside the white disc's edge at 20.
        crescent(p, QColor(231, 0, 19), kWhite, QPointF(14.2, 10), 3.8, 0.9);
        star(p, QColor(231, 0, 19), QPointF(16.2, 10), 1.9, 5, -M_PI / 2);
    });
    add("MA", [](QPainter& p) {
        fill(p, QColor(193, 39, 45), QRectF(0, 0, W, H));
        QPolygonF pentagram;
        for (int i = 0; i < 5; ++i) {
            // Steps of 144° join every second point of a pentagon, so the closed outline crosses
            // itself into a five-pointed star. Steps of 72° would give a plain pentagon.
            const qreal a = -M_PI / 2 + i * 4 * M_PI / 5;
            pentagram << QPointF(15 + 5 * std::cos(a), 10.5 + 5 * std::sin(a));
        }
        p.setPen(QPen(QColor(0, 98, 51), 0.9));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(pentagram);
    });
    add("EG", [](QPainter& p) {
        h3(p, QColor(206, 17, 38), kWhite, kBlack);
        disc(p, QColor(192, 147, 0), QPointF(15, 10), 2);
    });
    add("AR", [](QPainter& p) {
        h3(p, kSky, kWhite, kSky);
        disc(p, QColor(246, 180, 14), QPointF(15, 10), 2);
    });
    // White comes first, which makes five white stripes and four blue ones. The canton covers the
    // top five, and the disc of 2.2 hides the star's notches at 1.8, leaving only the tips of the
    // rays.
    add("UY", [](QPainter& p) {
        alternating(p, kWhite, QColor(0, 56, 168), 9);
        fill(p, kWhite, QRectF(0, 0, 11.1, 11.1));
        star(p, QColor(252, 209, 22), QPointF(5.5, 5.5), 3.6, 16);
        disc(p, QColor(252, 209, 22), QPointF(5.5, 5.5), 2.2);
    });
    add("VE", [](QPainter& p) {
        h3(p, QColor(255, 204, 0), QColor(0, 36, 125), QColor(207, 20, 43));
        for (int i = 0; i < 8; ++i) {
            // Eight stars divide an arc of 0.8 π into seven gaps of about 20.6°. It runs from 198°
            // to 342°, which passes over the top because y grows downwards, and it keeps the stars
            // inside the middle band.
            const qreal a = M_PI * (1.1 + i * 0.8 / 7);
            star(p, kWhite, QPointF(15 + 5 * std::cos(a), 12.5 + 5 * std::sin(a)), 0.8);
        }
    });
    add("CL", [](QPainter& p) {
        horizontal(p, {{kWhite, 1}, {QColor(213, 43, 30), 1}});
        fill(p, QColor(0, 57, 166), QRectF(0, 0, 10, 10));
        star(p, kWhite, QPointF(5, 5), 2.6);
    });
    // The triangle covers the hoist end of both bands and has its tip at the centre of the flag.
    add("CZ", [](QPainter& p) {
        horizontal(p, {{kWhite, 1}, {QColor(215, 20, 26), 1}});
        polygon(p, QColor(17, 69, 126), {QPointF(0, 0), QPointF(15, 10), QPointF(0, H)});
    });
    add("PH", [](QPainter& p) {
        horizontal(p, {{QColor(0, 56, 168), 1}, {QColor(206, 17, 38), 1}});
        // 17.3 is the height of an equilateral triangle whose side is the hoist: 20 × 0.866.
        polygon(p, kWhite, {QPointF(0, 0), QPointF(17.3, 10), QPointF(0, H)});
        star(p, QColor(252, 209, 22), QPointF(5.5, 10), 2.6, 8);
    });
    add("AE", [](QPainter& p) {
        h3(p, QColor(0, 115, 47), kWhite, kBlack);
        // Painted last, because the upright band runs over the hoist end of all three stripes and
        // takes a quarter of the width.
        fill(p, QColor(255, 0, 0), QRectF(0, 0, 7.5, H));
    });
    add("PT", [](QPainter& p) {
        vertical(p, {{QColor(4, 106, 56), 2}, {QColor(218, 41, 28), 3}});
        // Weights 2 and 3 put the border between the colours at x = 12; the ring and both
        // rectangles of the shield are centred there.
        emblem(p, QColor(255, 225, 0), QPointF(12, 10), 4);
        fill(p, QColor(218, 41, 28), QRectF(10.4, 8, 3.2, 4));
        fill(p, kWhite, QRectF(11.2, 8.8, 1.6, 2.4));
    });
    add("ES", [](QPainter& p) {
        horizontal(p, {{QColor(170, 21, 27), 1}, {QColor(241, 191, 0), 2}, {QColor(170, 21, 27), 1}});
        fill(p, QColor(170, 21, 27), QRectF(7, 7.5, 3.4, 4.5));
    });

    // Bands with a shield near the hoist.
    add("HR", [](QPainter& p) {
        h3(p, QColor(255, 0, 0), kWhite, QColor(23, 23, 150));
        fill(p, kWhite, QRectF(12.5, 6, 5, 6));
        // The shield of 5 × 6 is split into 4 × 4 cells of 1.25 × 1.5. Only the cells with an even
        // sum of row and column are painted red, beginning at the top left; the rest is the white
        // laid down before.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if ((r + c) % 2 == 0)
                    fill(p, QColor(255, 0, 0), QRectF(12.5 + c * 1.25, 6 + r * 1.5, 1.25, 1.5));
    });
    add("SI", [](QPainter& p) {
        h3(p, kWhite, QColor(0, 93, 164), QColor(237, 28, 36));
        polygon(p, QColor(0, 93, 164),
                {QPointF(6, 3), QPointF(11, 3), QPointF(11, 8), QPointF(8.5, 10), QPointF(6, 8)});
    });
    add("SK", [](QPainter& p) {
        h3(p, kWhite, QColor(11, 78, 162), QColor(238, 28, 37));
        polygon(p, QColor(238, 28, 37),
                {QPointF(6, 4), QPointF(14, 4), QPointF(14, 11), QPointF(10, 15), QPointF(6, 11)});
        fill(p, kWhite, QRectF(9.5, 5.5, 1, 7));
        fill(p, kWhite, QRectF(8, 7.5, 4, 1));
    });
    add("RS", [](QPainter& p) {
        h3(p, QColor(198, 54, 60), QColor(12, 64, 118), kWhite);
        polygon(p, QColor(198, 54, 60),
                {QPointF(8, 5), QPointF(13, 5), QPointF(13, 11), QPointF(10.5, 13), QPointF(8, 11)});
    });

    // Cantons and stripes.
    add("US", [](QPainter& p) {
        alternating(p, QColor(178, 34, 52), kWhite, 13);
        // Seven of the thirteen stripes, about 10.77, so that the canton's lower edge falls on a
        // border between stripes.
        const qreal canton = H * 7 / 13;
        fill(p, QColor(60, 59, 110), QRectF(0, 0, 12, canton));
        p.setPen(Qt::NoPen);
        p.setBrush(kWhite);
        // Five rows of six dots suggest the stars; odd rows are shifted by 0.9 to stagger them.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 6; ++c)
                p.drawEllipse(QPointF(1.2 + c * 1.9 + (r % 2) * 0.9, 1.2 + r * 2.1), 0.45, 0.45);
    });
    add("MY", [](QPainter& p) {
        alternating(p, QColor(204, 0, 1), kWhite, 14);
        // Eight of the fourteen stripes, about 11.43 high. The crescent and the star share its
        // middle line at 5.7.
        fill(p, QColor(1, 0, 102), QRectF(0, 0, 15, H * 8 / 14));
        crescent(p, QColor(255, 204, 0), QColor(1, 0, 102), QPointF(5.5, 5.7), 3.8, 1.2);
        star(p, QColor(255, 204, 0), QPointF(10.5, 5.7), 2.2, 14);
    });
    add("AU", [](QPainter& p) {
        fill(p, QColor(1, 33, 105), QRectF(0, 0, W, H));
        // The canton is a quarter of the flag. unionFlag() restores the painter, so the stars that
        // follow use the full box again.
        unionFlag(p, QRectF(0, 0, 15, 10));
        star(p, kWhite, QPointF(7.5, 15), 2.4, 7);
        for (const QPointF& c : {QPointF(22.5, 4), QPointF(19.5, 9), QPointF(25.5, 8), QPointF(22.5, 16)})
            star(p, kWhite, c, 1.1, 7);
    });
    add("NZ", [](QPainter& p) {
        fill(p, QColor(1, 33, 105), QRectF(0, 0, W, H));
        unionFlag(p, QRectF(0, 0, 15, 10));
        for (const QPointF& c : {QPointF(22.5, 4), QPointF(19.5, 9), QPointF(25.5, 8), QPointF(22.5, 16)}) {
            // The larger white star goes first and remains as an edge around the red one.
            star(p, kWhite, c, 1.5);
            star(p, QColor(200, 16, 46), c, 1.05);
        }
    });
    add("CA", [](QPainter& p) {
        vertical(p, {{QColor(216, 6, 33), 1}, {kWhite, 2}, {QColor(216, 6, 33), 1}});
        // The leaf's 21 points run clockwise from its tip and mirror each other about x = 15. Two
        // partners' x values add up to 30, as with 16.3 and 13.7, so moving one means moving the
        // other.
        polygon(p, QColor(216, 6, 33),
                {QPointF(15, 3.5),    QPointF(16.3, 6),    QPointF(18, 5.3),    QPointF(17.3, 9),
                 QPointF(20, 7.3),    QPointF(19.6, 9.3),  QPointF(21, 10.2),   QPointF(18.2, 12.6),
                 QPointF(18.6, 13.8), QPointF(15.4, 13.3), QPointF(15.4, 16.5), QPointF(14.6, 16.5),
                 QPointF(14.6, 13.3), QPointF(11.4, 13.8), QPointF(11.8, 12.6), QPointF(9, 10.2),
                 QPointF(10.4, 9.3),  QPointF(10, 7.3),    QPointF(12.7, 9),    QPointF(12, 5.3),
                 QPointF(13.7, 6)});
    });
    add("BR", [](QPainter& p) {
        fill(p, QColor(0, 156, 59), QRectF(0, 0, W, H));
        polygon(p, QColor(255, 223, 0),
                {QPointF(2.5, 10), QPointF(15, 2), QPointF(27.5, 10), QPointF(15, 18)});
        disc(p, QColor(0, 39, 118), QPointF(15, 10), 5);
        // The arc's ends lie outside the blue disc, so it is clipped to that disc. Without the
        // restore the clip would stay on the painter after this flag.
        p.save();
        QPainterPath globe;
        globe.addEllipse(QPointF(15, 10), 5, 5);
        p.setClipPath(globe);
        p.setPen(QPen(kWhite, 0.9));
        p.setBrush(Qt::NoBrush);
        // The angles are again sixteenths of a degree: the arc starts at 40° and spans 100° over
        // the top of its ellipse.
        p.drawArc(QRectF(7, 8.5, 18, 14), 40 * 16, 100 * 16);
        p.restore();
    });
    add("ZA", [](QPainter& p) {
        horizontal(p, {{QColor(224, 60, 49), 1}, {QColor(0, 35, 149), 1}});
        // The white-edged green band that forks at the middle towards the hoist's corners.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kWhite, 6.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        QPainterPath fork;
        // The ends lie one unit outside the box, so that the flat caps of the thick line are not
        // seen at the edges.
        fork.moveTo(-1, -1);
        fork.lineTo(11, 10);
        fork.lineTo(-1, 21);
        // Starts a second piece at the same joint, because the stem cannot continue from the lower
        // arm's end.
        fork.moveTo(11, 10);
        fork.lineTo(W + 1, 10);
        p.drawPath(fork);
        // The same path again with a thinner pen: 4 on 6.6 leaves 1.3 of white along each side of
        // the green.
        p.setPen(QPen(QColor(0, 119, 73), 4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPath(fork);
        // The yellow triangle covers the fork's inner white edge, and the smaller black one on top
        // leaves a yellow border. Both must come after the fork.
        polygon(p, QColor(255, 184, 28), {QPointF(0, 2.5), QPointF(8.2, 10), QPointF(0, 17.5)});
        polygon(p, kBlack, {QPointF(0, 4.2), QPointF(6.3, 10), QPointF(0, 15.8)});
    });
    return t;
}

// The table is built on the first call and is not changed afterwards, so the reference stays valid
// for callers. C++ guarantees that a local static is initialised once, even when threads race for
// it.
const QHash<QString, Entry>& flags() {
    static const QHash<QString, Entry> table = makeFlags();
    return table;
}

} // namespace

// The public functions all read the one table, so a flag added in makeFlags() needs no change
// here.
QStringList FlagArt::codes() {
    return PaintedArtTable::names(flags());
}

QSize FlagArt::naturalSize(const QString& code) {
    return PaintedArtTable::naturalSize(flags(), code);
}

bool FlagArt::draw(QPainter& painter, const QRectF& rect, const QString& code) {
    return PaintedArtTable::draw(flags(), painter, rect, code);
}

} // namespace qv
