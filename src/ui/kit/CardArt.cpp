/*
 * Draws playing cards, faces and backs, as vector art and translates between picture names and
 * what they depict. drawFace() and drawBack() scale the painter to a base card, draw the blank,
 * then add indices and pips, a court figure or a back pattern in base coordinates. Suits are
 * numbered 0 spade, 1 heart, 2 club, 3 diamond and ranks 0 for the two up to 12 for the ace, in
 * parsing and drawing alike. Glyph and suit outlines are built once and shared between drawing
 * threads; prepareShapes() builds them ahead of the first card.
 */
#include "ui/kit/CardArt.h"

#include "ui/kit/CardIndex.h"
#include "ui/kit/CourtFigureArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"

#include <QFontMetricsF>
#include <QHash>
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

// A letter's position is its suit or rank number, which the drawing code tests directly, so the
// order is fixed. T is the ten, at 8.
const QString kSuitLetters = QStringLiteral("SHCD");
const QString kRankLetters = QStringLiteral("23456789TJQKA");

// A name's position plus one is its design number and must match the cases in drawBackPattern().
// The tenth, "classicback", is drawn by the default case there.
const std::array<const char*, CardArt::kBackCount> kPickerNames = {
    "vintageback", "redback",        "greenback", "orangeback",  "quavindelback",
    "blackback",   "quavindelback2", "new2_blue", "new1_purple", "classicback"};

void scaleToBase(QPainter& painter, const QRectF& rect) {
    // Width and height scale separately, so a target of other proportions stretches the card: 106
    // x 165 gives 0.5 both ways, 212 x 165 flattens it. The transform stays on the painter, and
    // the callers save and restore around it.
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / kW, rect.height() / kH);
}

// Text as a filled path: it scales and rotates with the card like the rest of the drawing.
QPainterPath textPath(const QString& text, const QFont& font) {
    QPainterPath path;
    // The baseline starts at the origin, so the letters mostly have negative y. drawIndex()
    // therefore places a path by its bounds.
    path.addText(0, 0, font, text);
    return path;
}

QFont indexFont() {
    // The size sets the detail of the outline and not the printed size, as drawIndex() scales the
    // path to its box. Spacing of 92 percent draws the two digits of "10" closer together.
    QFont font = UIDefs::boldFontOfSize(100);
    font.setLetterSpacing(QFont::PercentageSpacing, 92);
    return font;
}

struct IndexShape {
    QPainterPath path;
    QRectF bounds;
};

// Every rank's letters, shaped once for the process: the cards are drawn on several threads, and
// each thread would otherwise load the font for itself at its first card. The shared paths are only
// mapped, their bounds worked out here.
const QHash<QString, IndexShape>& indexShapes() {
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait. After that the table is only read.
    static const QHash<QString, IndexShape> shapes = [] {
        QHash<QString, IndexShape> made;
        const QFont font = indexFont();
        // The O is here as the measure for the Q in drawIndex(). Ranks written alike in both
        // languages are inserted twice under the same key, which does no harm.
        QStringList texts{QStringLiteral("O")};
        for (int rank = 0; rank < 13; ++rank)
            texts << CardArt::rankText(rank, true) << CardArt::rankText(rank, false);
        for (const QString& text : std::as_const(texts)) {
            const QPainterPath path = textPath(text, font);
            made.insert(text, {path, path.boundingRect()});
        }
        return made;
    }();
    return shapes;
}

IndexShape indexShape(const QString& text) {
    const auto found = indexShapes().constFind(text);
    if (found != indexShapes().constEnd())
        return *found;
    // A text outside the table is shaped afresh at each call, on the calling thread.
    const QPainterPath path = textPath(text, indexFont());
    return {path, path.boundingRect()};
}

void drawCardBlank(QPainter& painter) {
    // The inset of 1 is half the pen's width, so the border stays wholly inside the card.
    const QRectF outer(1, 1, kW - 2, kH - 2);
    painter.setPen(QPen(QColor(150, 150, 150), 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(outer, kCornerRadius, kCornerRadius);
}

// Rank above suit, in the top-left corner; the caller turns the card for the opposite corner.
void drawIndex(QPainter& painter, const QString& rank, int suit, const QColor& color, bool largeSymbols) {
    const CardIndex::Boxes boxes = CardIndex::boxes(largeSymbols);
    const IndexShape shape = indexShape(rank);
    const QPainterPath& rp = shape.path;
    // "10" is squeezed to the box rather than shrunk, so every rank reads alike. The letters are
    // sized by their body, as an O: a Q's tail hangs below it, or the Q shrinks into a G.
    const QRectF b = shape.bounds;
    const QRectF body = rank == QLatin1String("Q") ? indexShape(QStringLiteral("O")).bounds : b;
    QTransform t;
    // The height sets the scale and the width may only reduce it across. Say the box is 30 x 35:
    // letters of 100 x 70 get 0.5 down and 0.3 across, while letters of 50 x 70 keep 0.5 both
    // ways.
    const qreal sy = boxes.rank.height() / body.height();
    const qreal sx = qMin(sy, boxes.rank.width() / b.width());
    // The steps apply to the path in reverse order: the body's centre moves to the origin, is
    // scaled there, and then goes to the centre of the box.
    t.translate(boxes.rank.center().x(), boxes.rank.center().y());
    t.scale(sx, sy);
    t.translate(-body.center().x(), -body.center().y());
    painter.fillPath(t.map(rp), color);
    painter.fillPath(CardArt::suitPath(suit, boxes.suit), color);
}

void drawPip(QPainter& painter, int suit, const QColor& color, QPointF centre, qreal height, bool flipped) {
    const qreal width = height * 0.9;
    painter.save();
    // With the origin at the pip's centre and the shape laid out round it, turning by 180 degrees
    // leaves the pip in place.
    painter.translate(centre);
    if (flipped)
        painter.rotate(180);
    painter.fillPath(CardArt::suitPath(suit, QRectF(-width / 2, -height / 2, width, height)), color);
    painter.restore();
}

// Takes ranks 0 to 8. Up to eight pips, rows are fractions of the field from 0 at the top to 1 at
// the bottom, so y(0) is 72, y(0.5) is 165 and y(1) is 258. Nine and ten use a tighter grid of
// their own.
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
    // Adds one pip in the left and one in the right column for each row given.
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
        // The seventh pip sits halfway between the first two rows, at 118.5, with no partner
        // below. Eight adds that partner at 0.75.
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
        // Rows are counted in sixths from 64 to 266. The side columns use the even ones, at about
        // 64, 131, 199 and 266, which leaves the odd ones for the middle column.
        const auto row = [](qreal sixths) { return kTop + (kH - 2 * kTop) * sixths / 6; };
        const qreal sideRows[4] = {0, 2, 4, 6};
        std::vector<std::pair<QPointF, bool>> grid;
        for (const qreal r : sideRows) {
            // Rows past the middle are turned upside down, as on a printed card.
            grid.push_back({QPointF(kW / 2 - kColumn, row(r)), r > 3});
            grid.push_back({QPointF(kW / 2 + kColumn, row(r)), r > 3});
        }
        // Eight side pips are already placed. Nine adds one in the exact centre, at 165; ten adds
        // two, at about 98 and 232, the lower one turned.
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

// Four suits set round a centre: the emblem of some backs.
void drawSuitRing(QPainter& painter, QPointF centre, qreal radius, const QColor& color) {
    const int order[4] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        // Starts at the top and goes clockwise, as y grows downwards: spade, heart, club, diamond.
        // Each box is 0.8 of the radius, which is small enough to keep neighbours apart.
        const qreal angle = qDegreesToRadians(-90.0 + i * 90.0);
        const QPointF c = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        const qreal s = radius * 0.8;
        painter.fillPath(CardArt::suitPath(order[i], QRectF(c.x() - s / 2, c.y() - s / 2, s, s)), color);
    }
}

void lattice(QPainter& painter, const QRectF& area, qreal step, const QPen& pen) {
    painter.setPen(pen);
    // Both sets of lines slant at 45 degrees, since each moves sideways by the height of the area.
    // Running on to width plus height lets the last ones reach the far corners. The lines
    // overshoot the sides and count on the clip set by drawBack().
    for (qreal d = -area.height(); d < area.width() + area.height(); d += step) {
        painter.drawLine(QPointF(area.left() + d, area.top()),
                         QPointF(area.left() + d - area.height(), area.bottom()));
        painter.drawLine(QPointF(area.left() + d - area.height(), area.top()),
                         QPointF(area.left() + d, area.bottom()));
    }
}

void drawBackPattern(QPainter& painter, const QRectF& area, int design) {
    // Each case paints its ground first and then its ornaments. Several overshoot the area and
    // need the clip that drawBack() has set.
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
        // Filled with the ground colour so that the medallion hides the lattice behind the suits.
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
            // The half sizes start at 95 and 154 and shrink by 11 and 17, so the ninth diamond is
            // still 7 by 18. The test below stops a smaller area from turning them inside out.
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
        // Odd rows begin 7 further right, half the step of 14, which staggers the dots.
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
        // Begins above the area and ends below it so that the crests and troughs also fill the
        // edges.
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
        // Points are 20 apart and alternately 10 lower, which makes the zigzag. The extra 20
        // across and 30 down carry it past the edges for the clip to trim.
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
        // The thirteen rings reach a radius of 156, just beyond the 154 from the centre to the top
        // edge; the clip cuts them at the sides.
        for (int i = 1; i < 14; ++i) {
            painter.setPen(QPen(QColor(255, 255, 255, i % 2 ? 60 : 110), 2));
            painter.drawEllipse(centre, i * 12.0, i * 12.0);
        }
        break;
    }
    // Design 10 lands here, and so does a number outside the known range.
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
    // Reads rank, suit, language and variant: "QH-fr-2c" gives rank 10, suit 1, French letters and
    // two colours.
    static const QRegularExpression re(QStringLiteral("^([2-9TJQKA])([SHCD])-(fr|us)-(2c|4c|2g)$"));
    const auto m = re.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    Face face;
    // The pattern admits the same letters as these strings, so indexOf() finds each one. Extending
    // one means extending the other.
    face.rank = int(kRankLetters.indexOf(m.captured(1)));
    face.suit = int(kSuitLetters.indexOf(m.captured(2)));
    face.french = m.captured(3) == QLatin1String("fr");
    const QString v = m.captured(4);
    face.variant = v == QLatin1String("2c")   ? Variant::TwoColours
                   : v == QLatin1String("4c") ? Variant::FourColours
                                              : Variant::LargeSymbols;
    // suitColor() gives spades and hearts the same colour in both schemes, so a four-colour name
    // for them is not accepted.
    if (face.variant == Variant::FourColours && face.suit < 2)
        return std::nullopt;
    return face;
}

// The reverse of parseFaceName(). The rank must be 0 to 12 and the suit 0 to 3, as at() does not
// check in a release build. It does not apply the four-colour rule, so a "-4c" name made for a
// spade or heart will not parse back.
QString CardArt::faceName(const Face& face) {
    const QString variant = face.variant == Variant::TwoColours    ? QStringLiteral("-2c")
                            : face.variant == Variant::FourColours ? QStringLiteral("-4c")
                                                                   : QStringLiteral("-2g");
    return kRankLetters.at(face.rank) + kSuitLetters.at(face.suit) + QLatin1Char('-') +
           (face.french ? QStringLiteral("fr") : QStringLiteral("us")) + variant;
}

// Accepts two spellings: "back-2" and "redback" both give 2. A well-formed number above the count,
// such as "back-42", is refused at once, while "back-0" does not match the pattern and fails
// against the list of names.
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

// Gives the printed text, which differs from the name letter for the ten: rank 8 prints "10" but
// is T in a file name. French letters replace the three court cards; the ace is the same. An
// unknown rank gives an empty text.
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
    // Four colours change the clubs to green and the diamonds to blue. Everything else falls
    // through to the usual red and near-black.
    if (variant == Variant::FourColours) {
        if (suit == 2)
            return QColor(18, 128, 56);
        if (suit == 3)
            return QColor(20, 96, 196);
    }
    return suit == 1 || suit == 3 ? QVColors::cardRed() : QColor(24, 24, 28);
}

namespace {

// Outlines lie in a square of side 1 with y downwards, which lets suitPath() place them by scaling
// and moving. An unknown suit gives the spade.
QPainterPath unitSuitPath(int suit) {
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
        // Fills the gap between the three leaves, which would otherwise show as a hole in the
        // club.
        QPainterPath core;
        core.addPolygon(QPolygonF{{0.5, 0.3}, {0.3, 0.6}, {0.7, 0.6}});
        core.closeSubpath();
        QPainterPath stem;
        stem.moveTo(0.46, 0.55);
        stem.cubicTo(0.45, 0.78, 0.38, 0.92, 0.26, 1.0);
        stem.lineTo(0.74, 1.0);
        stem.cubicTo(0.62, 0.92, 0.55, 0.78, 0.54, 0.55);
        stem.closeSubpath();
        // The pieces are united and not just added, because a painter path fills by the odd-even
        // rule and overlapping parts would come out empty.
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
    return p;
}

const std::array<QPainterPath, 4>& unitSuitPaths() {
    // The four are built together under the one-time initialisation of a local static, so threads
    // that call at the same moment share a single build.
    static const std::array<QPainterPath, 4> unit = {unitSuitPath(0), unitSuitPath(1), unitSuitPath(2),
                                                     unitSuitPath(3)};
    return unit;
}

} // namespace

QPainterPath CardArt::suitPath(int suit, const QRectF& rect) {
    // The clubs and spades are unions of shapes, too slow to make again for every pip; made once and
    // only ever mapped to a path of the caller's, as the threads drawing cards share them. Painted or
    // measured, a shared path would keep what it works out in the copy the threads read.
    const std::array<QPainterPath, 4>& unit = unitSuitPaths();
    QTransform t;
    t.translate(rect.left(), rect.top());
    t.scale(rect.width(), rect.height());
    // An identity map would hand back the shared path itself, so a fresh one is built for it. An
    // empty rectangle also takes this way and receives the shape at unit size.
    if (rect.isEmpty() || t.isIdentity())
        return unitSuitPath(suit);
    // A number outside 0 to 3 gives the spade, as in unitSuitPath().
    return t.map(suit >= 0 && suit < 4 ? unit[size_t(suit)] : unit[0]);
}

// Builds both tables now, so that the first cards do not wait for the font and the path unions.
// Calling it again costs nothing much, as the tables are kept.
void CardArt::prepareShapes() {
    indexShapes();
    unitSuitPaths();
}

void CardArt::drawFace(QPainter& painter, const QRectF& rect, const Face& face) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scaleToBase(painter, rect);
    drawCardBlank(painter);
    const QColor color = suitColor(face.suit, face.variant);
    const QString rank = rankText(face.rank, face.french);

    // This variant has one index, at the top left, and one big suit at the bottom right. The suit
    // is 106.2 x 118 and spans 87.8 to 194 across and 190 to 308 down.
    if (face.variant == Variant::LargeSymbols) {
        drawIndex(painter, rank, face.suit, color, true);
        const qreal s = 118;
        painter.fillPath(suitPath(face.suit, QRectF(kW - 18 - s * 0.9, kH - 22 - s, s * 0.9, s)), color);
        painter.restore();
        return;
    }

    for (int corner = 0; corner < 2; ++corner) {
        painter.save();
        // Turning by 180 degrees about the card's centre sends x, y to 212 - x, 330 - y, so the
        // same index code serves the opposite corner.
        if (corner == 1) {
            painter.translate(kW / 2, kH / 2);
            painter.rotate(180);
            painter.translate(-kW / 2, -kH / 2);
        }
        drawIndex(painter, rank, face.suit, color, false);
        painter.restore();
    }
    // The ace must be tested before the court cards, since 12 would also pass the test for 9 and
    // above.
    if (face.rank == 12)
        drawPip(painter, face.suit, color, QPointF(kW / 2, kH / 2), 112, false);
    else if (face.rank >= 9)
        CourtFigureArt::draw(painter, face, color);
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
    // The clip is set after scaling, so it is in base coordinates. It replaces a clip the caller
    // had set until restore() brings that back.
    painter.setClipPath(clip);
    drawBackPattern(painter, area, design);
    painter.restore();
}

} // namespace qv
