#include "ui/kit/CourtFigureArt.h"

#include "ui/kit/CardIndex.h"

#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {

// Laid out on the base card of 212 x 330, as the rest of the card.
constexpr qreal kW = CardIndex::kBaseWidth;
constexpr qreal kH = CardIndex::kBaseHeight;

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

} // namespace

void CourtFigureArt::draw(QPainter& painter, const CardArt::Face& face, const QColor& color) {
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

} // namespace qv
