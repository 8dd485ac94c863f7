#include "ui/kit/CardArt.h"

#include "ui/kit/CardIndex.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QtMath>

#include <array>

namespace qv {

namespace {

// Every drawing below is laid out on the base card of 212 x 330 and scaled to the target.
constexpr qreal kW = CardIndex::kBaseWidth;
constexpr qreal kH = CardIndex::kBaseHeight;
constexpr qreal kCornerRadius = 16;

const QString kSuitLetters = QStringLiteral("SHCD");
const QString kRankLetters = QStringLiteral("23456789TJQKA");

const std::array<const char*, CardArt::kBackCount> kPickerNames = {
    "vintageback", "redback",        "greenback", "orangeback",  "quavindelback",
    "blackback",   "quavindelback2", "new2_blue", "new1_purple", "classicback"};

void scaleToBase(QPainter& painter, const QRectF& rect) {
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / kW, rect.height() / kH);
}

// Text as a filled path: it scales and rotates with the card like the rest of the drawing.
QPainterPath textPath(const QString& text, const QFont& font) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

QFont indexFont() {
    QFont font = UIDefs::boldFontOfSize(100);
    font.setLetterSpacing(QFont::PercentageSpacing, 92);
    return font;
}

void drawCardBlank(QPainter& painter) {
    const QRectF outer(1, 1, kW - 2, kH - 2);
    painter.setPen(QPen(QColor(150, 150, 150), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(outer, kCornerRadius, kCornerRadius);
}

// Rank above suit, in the top-left corner; the caller turns the card for the opposite corner.
void drawIndex(QPainter& painter, const QString& rank, int suit, const QColor& color, bool largeSymbols) {
    const CardIndex::Boxes boxes = CardIndex::boxes(largeSymbols);
    const QPainterPath rp = textPath(rank, indexFont());
    // "10" is squeezed to the box rather than shrunk, so every rank reads alike. The letters are
    // sized by their body, as an O: a Q's tail hangs below it, or the Q shrinks into a G.
    const QRectF b = rp.boundingRect();
    const QRectF body =
        rank == QLatin1String("Q") ? textPath(QStringLiteral("O"), indexFont()).boundingRect() : b;
    QTransform t;
    const qreal sy = boxes.rank.height() / body.height();
    const qreal sx = qMin(sy, boxes.rank.width() / b.width());
    t.translate(boxes.rank.center().x(), boxes.rank.center().y());
    t.scale(sx, sy);
    t.translate(-body.center().x(), -body.center().y());
    painter.fillPath(t.map(rp), color);
    painter.fillPath(CardArt::suitPath(suit, boxes.suit), color);
}

void drawPip(QPainter& painter, int suit, const QColor& color, QPointF centre, qreal height, bool flipped) {
    const qreal width = height * 0.9;
    painter.save();
    painter.translate(centre);
    if (flipped)
        painter.rotate(180);
    painter.fillPath(CardArt::suitPath(suit, QRectF(-width / 2, -height / 2, width, height)), color);
    painter.restore();
}

void drawPips(QPainter& painter, int rank, int suit, const QColor& color) {
    const int count = rank + 2; // 2..10
    const qreal left = 82, centre = kW / 2, right = kW - 82;
    const qreal top = 72, bottom = kH - 72;
    auto y = [&](qreal f) { return top + (bottom - top) * f; };
    struct Pip {
        qreal x;
        qreal f;
    };
    std::vector<Pip> pips;
    auto sides = [&](std::initializer_list<qreal> rows) {
        for (qreal f : rows) {
            pips.push_back({left, f});
            pips.push_back({right, f});
        }
    };
    switch (count) {
    case 2:
        pips = {{centre, 0}, {centre, 1}};
        break;
    case 3:
        pips = {{centre, 0}, {centre, 0.5}, {centre, 1}};
        break;
    case 4:
        sides({0, 1});
        break;
    case 5:
        sides({0, 1});
        pips.push_back({centre, 0.5});
        break;
    case 6:
        sides({0, 0.5, 1});
        break;
    case 7:
        sides({0, 0.5, 1});
        pips.push_back({centre, 0.25});
        break;
    case 8:
        sides({0, 0.5, 1});
        pips.push_back({centre, 0.25});
        pips.push_back({centre, 0.75});
        break;
    default:
        break;
    }
    if (count >= 9) {
        // Three columns a pip and a little apart, rows a sixth of the field apart: no two pips touch,
        // and the field keeps the margins of a printed card clear of the corner indices.
        constexpr qreal kGridHeight = 31;
        constexpr qreal kColumn = 30;
        constexpr qreal kTop = 64;
        const auto row = [](qreal sixths) { return kTop + (kH - 2 * kTop) * sixths / 6; };
        const qreal sideRows[4] = {0, 2, 4, 6};
        std::vector<std::pair<QPointF, bool>> grid;
        for (const qreal r : sideRows) {
            grid.push_back({QPointF(kW / 2 - kColumn, row(r)), r > 3});
            grid.push_back({QPointF(kW / 2 + kColumn, row(r)), r > 3});
        }
        if (count == 9) {
            grid.push_back({QPointF(kW / 2, row(3)), false});
        } else {
            grid.push_back({QPointF(kW / 2, row(1)), false});
            grid.push_back({QPointF(kW / 2, row(5)), true});
        }
        for (const auto& [centrePoint, flipped] : grid)
            drawPip(painter, suit, color, centrePoint, kGridHeight, flipped);
        return;
    }
    for (const Pip& p : pips)
        drawPip(painter, suit, color, QPointF(p.x, y(p.f)), 40, p.f > 0.5);
}

// --- Court figures ---
//
// Each court is a bust drawn in the upper half of its frame and again turned about the centre, as
// printed courts are. The half is laid out on a box of kHalfW x kHalfH; what tells the three apart
// at table size is the headgear, the colour of the robe and what the figure holds: the king a gold
// crown, a white beard, a red robe and a sword; the queen a coronet, long fair hair, a blue gown and
// a rose; the jack a black cap with a plume, a green tunic and a halberd.

constexpr qreal kHalfW = 92;
constexpr qreal kHalfH = 145;
const QRectF kCourtFrame(62, 22, kW - 124, kH - 44);

const QColor kInk(43, 38, 40);
const QColor kSkin(246, 214, 182);
const QColor kGold(226, 176, 52);
const QColor kGoldDark(168, 118, 24);

QPen inkPen(qreal width = 1.4) {
    QPen pen(kInk, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

void fill(QPainter& painter, const QPainterPath& path, const QColor& colour, qreal outline = 1.4) {
    painter.setBrush(colour);
    painter.setPen(outline > 0 ? inkPen(outline) : QPen(Qt::NoPen));
    painter.drawPath(path);
}

QPainterPath ellipsePath(QPointF centre, qreal rx, qreal ry) {
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath rectPath(const QRectF& rect, qreal radius = 0) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}

// Shoulders and chest down to the centre line.
QPainterPath robePath() {
    QPainterPath robe;
    robe.moveTo(2, kHalfH + 2);
    robe.cubicTo(3, 116, 10, 97, 28, 90);
    robe.lineTo(64, 90);
    robe.cubicTo(82, 97, 89, 116, 90, kHalfH + 2);
    robe.closeSubpath();
    return robe;
}

// A sleeve from the shoulder to the wrist, with its cuff and the hand.
void drawArm(QPainter& painter, QPointF shoulder, QPointF wrist, const QColor& sleeve, const QColor& cuff) {
    QPen outline = inkPen(13.5);
    painter.setPen(outline);
    painter.drawLine(shoulder, wrist);
    painter.setPen(QPen(sleeve, 11, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(shoulder, wrist);
    const QPointF along = (wrist - shoulder) / std::hypot(wrist.x() - shoulder.x(), wrist.y() - shoulder.y());
    painter.setPen(inkPen(8.5));
    painter.drawLine(wrist - along * 3, wrist);
    painter.setPen(QPen(cuff, 6, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(wrist - along * 3, wrist);
    fill(painter, ellipsePath(wrist + along * 3.5, 4.6, 4.6), kSkin, 1.2);
}

void drawFace(QPainter& painter, bool beard, bool lips) {
    fill(painter, rectPath(QRectF(40, 76, 12, 16)), kSkin);
    fill(painter, ellipsePath(QPointF(46, 64), 14, 17), kSkin);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    painter.drawEllipse(QPointF(40.8, 61), 1.7, 1.7);
    painter.drawEllipse(QPointF(51.2, 61), 1.7, 1.7);
    painter.setBrush(QColor(236, 150, 140, 110));
    painter.drawEllipse(QPointF(37.5, 69), 3, 2.2);
    painter.drawEllipse(QPointF(54.5, 69), 3, 2.2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(inkPen(1.2));
    painter.drawLine(QPointF(37.5, 56.5), QPointF(43, 56));
    painter.drawLine(QPointF(49, 56), QPointF(54.5, 56.5));
    QPainterPath nose;
    nose.moveTo(46.5, 61.5);
    nose.lineTo(44.8, 69.5);
    nose.lineTo(47.6, 70);
    painter.drawPath(nose);
    if (!beard) {
        painter.setPen(QPen(lips ? QColor(196, 52, 64) : QColor(150, 70, 60), lips ? 2.4 : 1.5, Qt::SolidLine,
                            Qt::RoundCap));
        QPainterPath mouth;
        mouth.moveTo(42, 74.5);
        mouth.quadTo(46, 77.5, 50, 74.5);
        painter.drawPath(mouth);
    }
}

void drawSuitMark(QPainter& painter, int suit, const QColor& color, bool left) {
    const QRectF box(left ? 5 : kHalfW - 23, 5, 18, 20);
    painter.fillPath(CardArt::suitPath(suit, box), color);
}

void drawKing(QPainter& painter, int suit, const QColor& color) {
    const QColor robe(184, 42, 44);
    const QColor sleeve(150, 30, 36);
    const QColor ermine(250, 248, 242);
    fill(painter, robePath(), robe);
    // Gold band down the front, an ermine collar.
    fill(painter, polygonPath({{41, 96}, {51, 96}, {53, kHalfH + 2}, {39, kHalfH + 2}}), kGold, 1.1);
    fill(painter, rectPath(QRectF(20, 86, 52, 12), 6), ermine);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kInk);
    for (const qreal x : {27.0, 37.0, 55.0, 65.0})
        painter.drawRect(QRectF(x, 90, 1.8, 4));

    // Sword held upright at his side, the other hand across the chest.
    fill(painter, polygonPath({{67, 112}, {67, 30}, {70, 21}, {73, 30}, {73, 112}}), QColor(214, 220, 228));
    painter.setPen(QPen(QColor(150, 158, 170), 1));
    painter.drawLine(QPointF(70, 32), QPointF(70, 108));
    fill(painter, rectPath(QRectF(60, 110, 20, 4.5), 2), kGold, 1.1);
    drawArm(painter, QPointF(78, 100), QPointF(71, 121), sleeve, ermine);
    drawArm(painter, QPointF(16, 104), QPointF(34, 128), sleeve, ermine);

    // Grey hair, the face, then a full white beard.
    fill(painter, ellipsePath(QPointF(46, 61), 18, 17), QColor(200, 200, 204));
    drawFace(painter, true, false);
    QPainterPath beard;
    beard.moveTo(32.5, 65);
    beard.cubicTo(33, 82, 38, 94, 46, 102);
    beard.cubicTo(54, 94, 59, 82, 59.5, 65);
    beard.cubicTo(56, 74, 51, 76, 46, 75);
    beard.cubicTo(41, 76, 36, 74, 32.5, 65);
    beard.closeSubpath();
    fill(painter, beard, QColor(238, 238, 240));
    painter.setPen(inkPen(1.1));
    QPainterPath moustache;
    moustache.moveTo(38.5, 75.5);
    moustache.quadTo(46, 69.5, 53.5, 75.5);
    painter.drawPath(moustache);

    // A tall crown of three points.
    fill(painter, polygonPath({{29, 46}, {29, 24}, {37.5, 35}, {46, 16}, {54.5, 35}, {63, 24}, {63, 46}}),
         kGold);
    fill(painter, rectPath(QRectF(28, 40, 36, 8)), kGoldDark, 1.2);
    for (const QPointF& tip : {QPointF(29, 22), QPointF(46, 14), QPointF(63, 22)})
        fill(painter, ellipsePath(tip, 2.8, 2.8), kGold, 1.1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 40));
    painter.drawEllipse(QPointF(46, 44), 2.6, 2.6);
    painter.setBrush(QColor(40, 90, 180));
    painter.drawEllipse(QPointF(36, 44), 1.9, 1.9);
    painter.drawEllipse(QPointF(56, 44), 1.9, 1.9);
    drawSuitMark(painter, suit, color, true);
}

void drawQueen(QPainter& painter, int suit, const QColor& color) {
    const QColor gown(44, 88, 168);
    const QColor sleeve(32, 66, 134);
    const QColor lace(252, 250, 246);
    fill(painter, robePath(), gown);
    // A gold bodice lacing down the front.
    fill(painter, polygonPath({{36, 98}, {56, 98}, {49, kHalfH + 2}, {43, kHalfH + 2}}), kGold, 1.1);
    painter.setPen(inkPen(1));
    for (qreal y = 106; y < kHalfH; y += 9)
        painter.drawLine(QPointF(42.5, y), QPointF(49.5, y + 4));
    // Long fair hair falling onto the shoulders.
    QPainterPath hair;
    hair.moveTo(30, 60);
    hair.cubicTo(26, 36, 66, 36, 62, 60);
    hair.cubicTo(64, 76, 70, 92, 72, 104);
    hair.lineTo(57, 100);
    hair.cubicTo(57, 92, 35, 92, 35, 100);
    hair.lineTo(20, 104);
    hair.cubicTo(22, 92, 28, 76, 30, 60);
    hair.closeSubpath();
    fill(painter, hair, QColor(222, 170, 74));
    // A lace ruff round the neck.
    for (int i = 0; i < 7; ++i)
        fill(painter, ellipsePath(QPointF(31 + i * 5, 92), 3.6, 3.6), lace, 1.0);
    drawFace(painter, false, true);
    // A rose on its stem in one hand, the other hand at the waist.
    painter.setPen(QPen(QColor(46, 120, 60), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(26, 124), QPointF(20, 100));
    QPainterPath leaf;
    leaf.moveTo(23, 112);
    leaf.quadTo(12, 110, 10, 103);
    leaf.quadTo(18, 103, 23, 112);
    fill(painter, leaf, QColor(64, 150, 80), 1.0);
    fill(painter, ellipsePath(QPointF(19, 96), 7.5, 7), QColor(210, 44, 60));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(140, 20, 36), 1.1));
    painter.drawArc(QRectF(15, 92, 8, 7), 30 * 16, 260 * 16);
    drawArm(painter, QPointF(12, 114), QPointF(23, 126), sleeve, lace);
    drawArm(painter, QPointF(78, 106), QPointF(60, 132), sleeve, lace);
    // A low coronet of pearls.
    QPainterPath coronet;
    coronet.moveTo(32, 48);
    coronet.quadTo(46, 42, 60, 48);
    coronet.lineTo(60, 43);
    coronet.quadTo(46, 37, 32, 43);
    coronet.closeSubpath();
    fill(painter, coronet, kGold, 1.2);
    for (int i = 0; i < 5; ++i) {
        const qreal x = 34 + i * 6;
        const qreal top = 40 - (i == 2 ? 4 : i % 2 ? 2 : 0.5);
        const qreal r = i == 2 ? 3.2 : 2.3;
        fill(painter, ellipsePath(QPointF(x, top), r, r), lace, 1.0);
    }
    drawSuitMark(painter, suit, color, false);
}

void drawJack(QPainter& painter, int suit, const QColor& color) {
    const QColor tunic(40, 132, 84);
    const QColor sleeve(30, 104, 64);
    const QColor yellow(236, 190, 60);
    // Halberd: a long shaft with an axe blade and a spike.
    fill(painter, polygonPath({{10.5, 24}, {13.5, 24}, {13.5, kHalfH + 2}, {10.5, kHalfH + 2}}),
         QColor(128, 84, 44), 1.0);
    fill(painter, polygonPath({{12, 4}, {15, 18}, {9, 18}}), QColor(214, 220, 228), 1.1);
    QPainterPath blade;
    blade.moveTo(13, 18);
    blade.lineTo(25, 16);
    blade.quadTo(29, 25, 25, 35);
    blade.lineTo(13, 31);
    blade.closeSubpath();
    fill(painter, blade, QColor(214, 220, 228), 1.1);

    fill(painter, robePath(), tunic);
    // Yellow slashes, a square collar and a belt.
    for (const qreal x : {28.0, 64.0})
        fill(painter, polygonPath({{x - 3, 100}, {x + 3, 100}, {x + 4, kHalfH + 2}, {x - 4, kHalfH + 2}}),
             yellow, 1.0);
    fill(painter, polygonPath({{32, 88}, {60, 88}, {56, 100}, {36, 100}}), yellow, 1.2);
    fill(painter, rectPath(QRectF(8, 134, 76, 6)), QColor(96, 60, 30), 1.1);
    drawArm(painter, QPointF(22, 100), QPointF(15, 118), sleeve, yellow);
    drawArm(painter, QPointF(74, 102), QPointF(62, 128), sleeve, yellow);

    // Short brown hair, the face, then a flat cap with a long plume.
    fill(painter, rectPath(QRectF(30, 48, 32, 30), 10), QColor(120, 72, 34));
    drawFace(painter, false, false);
    QPainterPath plume;
    plume.moveTo(56, 42);
    plume.cubicTo(66, 32, 74, 16, 86, 6);
    plume.cubicTo(84, 20, 76, 36, 60, 46);
    plume.closeSubpath();
    fill(painter, plume, QColor(250, 248, 240), 1.2);
    QPainterPath cap;
    cap.moveTo(25, 50);
    cap.cubicTo(23, 33, 69, 29, 68, 48);
    cap.cubicTo(56, 43, 38, 43, 25, 50);
    cap.closeSubpath();
    fill(painter, cap, QColor(36, 36, 44), 1.3);
    fill(painter, rectPath(QRectF(29, 44, 34, 5), 2), QColor(200, 40, 48), 1.0);
    drawSuitMark(painter, suit, color, false);
}

void drawCourt(QPainter& painter, const CardArt::Face& face, const QColor& color) {
    QPainterPath frame;
    frame.addRoundedRect(kCourtFrame, 8, 8);
    painter.fillPath(frame, QColor(251, 245, 228));
    for (int half = 0; half < 2; ++half) {
        painter.save();
        if (half == 1) {
            painter.translate(kW / 2, kH / 2);
            painter.rotate(180);
            painter.translate(-kW / 2, -kH / 2);
        }
        painter.setClipRect(
            QRectF(kCourtFrame.topLeft(), QSizeF(kCourtFrame.width(), kCourtFrame.height() / 2)));
        painter.translate(kCourtFrame.topLeft());
        painter.scale(kCourtFrame.width() / kHalfW, kCourtFrame.height() / 2 / kHalfH);
        switch (face.rank) {
        case 9:
            drawJack(painter, face.suit, color);
            break;
        case 10:
            drawQueen(painter, face.suit, color);
            break;
        default:
            drawKing(painter, face.suit, color);
            break;
        }
        painter.restore();
    }
    QColor line = color;
    line.setAlphaF(0.55f);
    painter.setPen(QPen(line, 1.4));
    painter.drawLine(QPointF(kCourtFrame.left(), kH / 2), QPointF(kCourtFrame.right(), kH / 2));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 2.5));
    painter.drawRoundedRect(kCourtFrame, 8, 8);
}

// Four suits set round a centre: the emblem of some backs.
void drawSuitRing(QPainter& painter, QPointF centre, qreal radius, const QColor& color) {
    const int order[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        const qreal angle = qDegreesToRadians(-90.0 + i * 90.0);
        const QPointF c = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        const qreal s = radius * 0.8;
        painter.fillPath(CardArt::suitPath(order[i], QRectF(c.x() - s / 2, c.y() - s / 2, s, s)), color);
    }
}

void lattice(QPainter& painter, const QRectF& area, qreal step, const QPen& pen) {
    painter.setPen(pen);
    for (qreal d = -area.height(); d < area.width() + area.height(); d += step) {
        painter.drawLine(QPointF(area.left() + d, area.top()),
                         QPointF(area.left() + d - area.height(), area.bottom()));
        painter.drawLine(QPointF(area.left() + d - area.height(), area.top()),
                         QPointF(area.left() + d, area.bottom()));
    }
}

void drawBackPattern(QPainter& painter, const QRectF& area, int design) {
    const QPointF centre = area.center();
    switch (design) {
    case 1: { // vintage: sepia with a fine lattice, a double frame and a medallion
        painter.fillRect(area, QColor(122, 78, 40));
        lattice(painter, area, 12, QPen(QColor(232, 208, 170, 150), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(240, 222, 190), 3));
        painter.drawRoundedRect(area.adjusted(8, 8, -8, -8), 6, 6);
        painter.setPen(QPen(QColor(240, 222, 190), 1.2));
        painter.drawRoundedRect(area.adjusted(14, 14, -14, -14), 4, 4);
        painter.setBrush(QColor(122, 78, 40));
        painter.setPen(QPen(QColor(240, 222, 190), 3));
        painter.drawEllipse(centre, 42, 54);
        drawSuitRing(painter, centre, 26, QColor(240, 222, 190));
        break;
    }
    case 2: { // red lattice
        painter.fillRect(area, QColor(178, 28, 40));
        lattice(painter, area, 16, QPen(QColor(255, 255, 255, 120), 2));
        painter.setPen(QPen(QColor(255, 255, 255, 200), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(8, 8, -8, -8));
        break;
    }
    case 3: { // green: nested diamonds
        painter.fillRect(area, QColor(24, 118, 66));
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < 9; ++i) {
            const qreal w = area.width() / 2 - i * 11, h = area.height() / 2 - i * 17;
            if (w <= 0 || h <= 0)
                break;
            QPolygonF diamond{centre + QPointF(0, -h), centre + QPointF(w, 0), centre + QPointF(0, h),
                              centre + QPointF(-w, 0)};
            painter.setPen(QPen(QColor(255, 255, 255, i % 2 ? 90 : 170), 2));
            painter.drawPolygon(diamond);
        }
        break;
    }
    case 4: { // orange dots
        painter.fillRect(area, QColor(226, 112, 30));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 236, 210, 170));
        int row = 0;
        for (qreal y = area.top() + 8; y < area.bottom(); y += 14, ++row)
            for (qreal x = area.left() + (row % 2 ? 15 : 8); x < area.right(); x += 14)
                painter.drawEllipse(QPointF(x, y), 3.2, 3.2);
        break;
    }
    case 5: { // deep blue with the suit medallion
        QLinearGradient g(area.topLeft(), area.bottomRight());
        g.setColorAt(0, QColor(36, 70, 160));
        g.setColorAt(1, QColor(20, 40, 110));
        painter.fillRect(area, g);
        lattice(painter, area, 22, QPen(QColor(255, 255, 255, 40), 1.5));
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(QColor(20, 40, 110));
        painter.drawEllipse(centre, 56, 56);
        drawSuitRing(painter, centre, 32, Qt::white);
        break;
    }
    case 6: { // black and gold
        painter.fillRect(area, QColor(28, 28, 30));
        lattice(painter, area, 20, QPen(QColor(212, 175, 90, 110), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(212, 175, 90), 2.5));
        painter.drawRect(area.adjusted(8, 8, -8, -8));
        painter.drawRect(area.adjusted(14, 14, -14, -14));
        break;
    }
    case 7: { // teal waves with the medallion
        painter.fillRect(area, QColor(16, 120, 132));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 90), 2));
        for (qreal y = area.top() - 10; y < area.bottom() + 10; y += 14) {
            QPainterPath wave;
            wave.moveTo(area.left(), y);
            for (qreal x = area.left(); x < area.right(); x += 24)
                wave.cubicTo(x + 8, y - 6, x + 16, y + 6, x + 24, y);
            painter.drawPath(wave);
        }
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(QColor(16, 120, 132));
        painter.drawEllipse(centre, 50, 50);
        drawSuitRing(painter, centre, 28, Qt::white);
        break;
    }
    case 8: { // blue chevrons
        QLinearGradient g(area.topLeft(), area.bottomLeft());
        g.setColorAt(0, QColor(52, 120, 220));
        g.setColorAt(1, QColor(26, 80, 180));
        painter.fillRect(area, g);
        painter.setPen(QPen(QColor(255, 255, 255, 80), 3));
        for (qreal y = area.top(); y < area.bottom() + 30; y += 18) {
            QPolygonF chevron;
            for (qreal x = area.left(); x <= area.right() + 20; x += 20)
                chevron << QPointF(x, y + (int((x - area.left()) / 20) % 2 ? 10 : 0));
            painter.drawPolyline(chevron);
        }
        break;
    }
    case 9: { // purple rings
        QRadialGradient g(centre, area.height() * 0.7);
        g.setColorAt(0, QColor(130, 84, 190));
        g.setColorAt(1, QColor(84, 46, 140));
        painter.fillRect(area, g);
        painter.setBrush(Qt::NoBrush);
        for (int i = 1; i < 14; ++i) {
            painter.setPen(QPen(QColor(255, 255, 255, i % 2 ? 60 : 110), 2));
            painter.drawEllipse(centre, i * 12.0, i * 12.0);
        }
        break;
    }
    default: { // classic navy cross-hatch with a double border
        painter.fillRect(area, QColor(26, 47, 107));
        painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
        for (qreal x = area.left(); x < area.right(); x += 7)
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        for (qreal y = area.top(); y < area.bottom(); y += 7)
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRect(area.adjusted(8, 8, -8, -8));
        painter.setPen(QPen(Qt::white, 1.2));
        painter.drawRect(area.adjusted(14, 14, -14, -14));
        break;
    }
    }
}

} // namespace

std::optional<CardArt::Face> CardArt::parseFaceName(const QString& name) {
    // Every face name has eight characters: other pictures are told apart without the pattern.
    if (name.size() != 8)
        return std::nullopt;
    static const QRegularExpression re(QStringLiteral("^([2-9TJQKA])([SHCD])-(fr|us)-(2c|4c|2g)$"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    Face face;
    face.rank = int(kRankLetters.indexOf(m.captured(1)));
    face.suit = int(kSuitLetters.indexOf(m.captured(2)));
    face.french = m.captured(3) == QLatin1String("fr");
    const QString v = m.captured(4);
    face.variant = v == QLatin1String("2c")   ? Variant::TwoColours
                   : v == QLatin1String("4c") ? Variant::FourColours
                                              : Variant::LargeSymbols;
    if (face.variant == Variant::FourColours && face.suit < 2)
        return std::nullopt;
    return face;
}

QString CardArt::faceName(const Face& face) {
    const QString variant = face.variant == Variant::TwoColours    ? QStringLiteral("-2c")
                            : face.variant == Variant::FourColours ? QStringLiteral("-4c")
                                                                   : QStringLiteral("-2g");
    return kRankLetters.at(face.rank) + kSuitLetters.at(face.suit) + QLatin1Char('-') +
           (face.french ? QStringLiteral("fr") : QStringLiteral("us")) + variant;
}

std::optional<int> CardArt::parseBackName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^back-([1-9][0-9]?)$"));
    const auto m = name.startsWith(QLatin1String("back-")) ? re.match(name) : QRegularExpressionMatch();
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n >= 1 && n <= kBackCount)
            return n;
        return std::nullopt;
    }
    for (int i = 0; i < kBackCount; ++i)
        if (name == QLatin1String(kPickerNames[size_t(i)]))
            return i + 1;
    return std::nullopt;
}

QString CardArt::backPickerName(int design) {
    if (design < 1 || design > kBackCount)
        return {};
    return QLatin1String(kPickerNames[size_t(design - 1)]);
}

QString CardArt::rankText(int rank, bool french) {
    if (rank >= 0 && rank <= 8)
        return QString::number(rank + 2);
    switch (rank) {
    case 9:
        return french ? QStringLiteral("V") : QStringLiteral("J");
    case 10:
        return french ? QStringLiteral("D") : QStringLiteral("Q");
    case 11:
        return french ? QStringLiteral("R") : QStringLiteral("K");
    case 12:
        return QStringLiteral("A");
    default:
        return {};
    }
}

QColor CardArt::suitColor(int suit, Variant variant) {
    if (variant == Variant::FourColours) {
        if (suit == 2)
            return QColor(18, 128, 56);
        if (suit == 3)
            return QColor(20, 96, 196);
    }
    return suit == 1 || suit == 3 ? QVColors::cardRed() : QColor(24, 24, 28);
}

QPainterPath CardArt::suitPath(int suit, const QRectF& rect) {
    QPainterPath p;
    switch (suit) {
    case 1: // heart
        p.moveTo(0.5, 1.0);
        p.cubicTo(0.18, 0.74, 0.0, 0.54, 0.0, 0.30);
        p.cubicTo(0.0, 0.12, 0.13, 0.0, 0.28, 0.0);
        p.cubicTo(0.39, 0.0, 0.47, 0.07, 0.5, 0.17);
        p.cubicTo(0.53, 0.07, 0.61, 0.0, 0.72, 0.0);
        p.cubicTo(0.87, 0.0, 1.0, 0.12, 1.0, 0.30);
        p.cubicTo(1.0, 0.54, 0.82, 0.74, 0.5, 1.0);
        p.closeSubpath();
        break;
    case 3: // diamond
        p.moveTo(0.5, 0.0);
        p.quadTo(0.68, 0.28, 0.92, 0.5);
        p.quadTo(0.68, 0.72, 0.5, 1.0);
        p.quadTo(0.32, 0.72, 0.08, 0.5);
        p.quadTo(0.32, 0.28, 0.5, 0.0);
        p.closeSubpath();
        break;
    case 2: { // club
        QPainterPath leaves;
        leaves.addEllipse(QPointF(0.5, 0.25), 0.235, 0.235);
        leaves.addEllipse(QPointF(0.235, 0.59), 0.235, 0.235);
        leaves.addEllipse(QPointF(0.765, 0.59), 0.235, 0.235);
        QPainterPath core;
        core.addPolygon(QPolygonF{{0.5, 0.3}, {0.3, 0.6}, {0.7, 0.6}});
        core.closeSubpath();
        QPainterPath stem;
        stem.moveTo(0.46, 0.55);
        stem.cubicTo(0.45, 0.78, 0.38, 0.92, 0.26, 1.0);
        stem.lineTo(0.74, 1.0);
        stem.cubicTo(0.62, 0.92, 0.55, 0.78, 0.54, 0.55);
        stem.closeSubpath();
        p = leaves.united(core).united(stem);
        break;
    }
    default: { // spade
        QPainterPath blade;
        blade.moveTo(0.5, 0.0);
        blade.cubicTo(0.78, 0.26, 1.0, 0.42, 1.0, 0.6);
        blade.cubicTo(1.0, 0.75, 0.88, 0.84, 0.75, 0.84);
        blade.cubicTo(0.64, 0.84, 0.56, 0.79, 0.52, 0.72);
        blade.lineTo(0.48, 0.72);
        blade.cubicTo(0.44, 0.79, 0.36, 0.84, 0.25, 0.84);
        blade.cubicTo(0.12, 0.84, 0.0, 0.75, 0.0, 0.6);
        blade.cubicTo(0.0, 0.42, 0.22, 0.26, 0.5, 0.0);
        blade.closeSubpath();
        QPainterPath stem;
        stem.moveTo(0.46, 0.66);
        stem.cubicTo(0.45, 0.82, 0.38, 0.93, 0.26, 1.0);
        stem.lineTo(0.74, 1.0);
        stem.cubicTo(0.62, 0.93, 0.55, 0.82, 0.54, 0.66);
        stem.closeSubpath();
        p = blade.united(stem);
        break;
    }
    }
    if (rect.isEmpty())
        return p;
    QTransform t;
    t.translate(rect.left(), rect.top());
    t.scale(rect.width(), rect.height());
    return t.map(p);
}

void CardArt::drawFace(QPainter& painter, const QRectF& rect, const Face& face) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scaleToBase(painter, rect);
    drawCardBlank(painter);
    const QColor color = suitColor(face.suit, face.variant);
    const QString rank = rankText(face.rank, face.french);

    if (face.variant == Variant::LargeSymbols) {
        drawIndex(painter, rank, face.suit, color, true);
        const qreal s = 118;
        painter.fillPath(suitPath(face.suit, QRectF(kW - 18 - s * 0.9, kH - 22 - s, s * 0.9, s)), color);
        painter.restore();
        return;
    }

    for (int corner = 0; corner < 2; ++corner) {
        painter.save();
        if (corner == 1) {
            painter.translate(kW / 2, kH / 2);
            painter.rotate(180);
            painter.translate(-kW / 2, -kH / 2);
        }
        drawIndex(painter, rank, face.suit, color, false);
        painter.restore();
    }
    if (face.rank == 12)
        drawPip(painter, face.suit, color, QPointF(kW / 2, kH / 2), 112, false);
    else if (face.rank >= 9)
        drawCourt(painter, face, color);
    else
        drawPips(painter, face.rank, face.suit, color);
    painter.restore();
}

void CardArt::drawBack(QPainter& painter, const QRectF& rect, int design) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scaleToBase(painter, rect);
    drawCardBlank(painter);
    const QRectF area(11, 11, kW - 22, kH - 22);
    QPainterPath clip;
    clip.addRoundedRect(area, 8, 8);
    painter.setClipPath(clip);
    drawBackPattern(painter, area, design);
    painter.restore();
}

} // namespace qv
