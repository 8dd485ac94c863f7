/*
 * Computes the rectangles, font sizes, fan positions, band outlines and bidding grid places that
 * the live views draw from. The functions share no mutable state, so they can be called in any
 * order. Rectangles are built with y up and pass through flipped() last, while the band outline
 * turns its points over itself. For a fan, suitOrder() gives the suits and fanSizes() the corner
 * size, from which fanOrigins() places the views using rowWidth() and fanBandHeight().
 */
#include "live/LiveGeometry.h"

#include <cmath>

namespace qv {

namespace {

constexpr double kSymbolInset = 4;
// Shared by rowWidth() and fanOrigins(): if the two used different steps, East's rows would no
// longer end exactly at the given width.
constexpr double kCornerStep = 0.75;

} // namespace

// The new y runs from the box's top to the rectangle's upper edge, hence the height is subtracted
// too: y 20 and height 30 in a box of 100 give 50.
QRectF LiveGeometry::flipped(const QRectF& yUp, double boxHeight) {
    return QRectF(yUp.x(), boxHeight - yUp.y() - yUp.height(), yUp.width(), yUp.height());
}

LiveGeometry::BigSymbolFrames LiveGeometry::bigSymbolFrames(const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    const double s = 0.3 * w;
    const double lw = 0.45 * w;
    const double lh = 0.225 * h;
    BigSymbolFrames f;
    const QRectF topSymbol(kSymbolInset, h - kSymbolInset - lh - s, s, s);
    // The label is wider than the symbol and centred on it, so it may start left of the card: for
    // a width of 100, x is 4 + 15 - 22.5 = -3.5.
    const QRectF topLabel(topSymbol.center().x() - lw / 2, h - kSymbolInset - lh, lw, lh);
    const QRectF bottomSymbol(w - kSymbolInset - s, kSymbolInset, s, s);
    // In both corners the label ends up above its symbol once flipped; the bottom corner is not
    // turned upside down.
    const QRectF bottomLabel(bottomSymbol.center().x() - lw / 2, kSymbolInset + s, lw, lh);
    f.topSymbol = flipped(topSymbol, h);
    f.topLabel = flipped(topLabel, h);
    f.bottomSymbol = flipped(bottomSymbol, h);
    f.bottomLabel = flipped(bottomLabel, h);
    return f;
}

QRectF LiveGeometry::maskRect(const QSizeF& size, double widthFraction, double heightFraction) {
    const double w = size.width();
    const double h = size.height();
    return flipped(QRectF(0, h - heightFraction * h, widthFraction * w, heightFraction * h), h);
}

float LiveGeometry::smallSymbolFontSize(double width) {
    return float(0.4 * width);
}

std::optional<float> LiveGeometry::bigSymbolFontSize(double labelHeight, bool ten) {
    const float size = float(labelHeight - 1);
    if (size <= 0)
        return std::nullopt;
    return ten ? 0.85f * size : size;
}

float LiveGeometry::diagramFontSize(double centreWidth) {
    return float(centreWidth) * 0.09022556f;
}

LiveGeometry::FanSizes LiveGeometry::fanSizes(double centreWidth, const QSizeF& maskFactor) {
    FanSizes f;
    f.fontSize = float(2 * centreWidth) * 0.04f;
    const double w = 2 * centreWidth / 10;
    f.cardSize = QSizeF(w, w / 0.61);
    // The visible corner is this share of the view, so neither factor may be zero.
    f.viewSize = QSizeF(f.cardSize.width() / maskFactor.width(), f.cardSize.height() / maskFactor.height());
    return f;
}

bool LiveGeometry::sameColour(qint64 a, qint64 b) {
    if (a < 0 || a > 3)
        return false;
    const bool blackA = a == 0 || a == 2;
    const bool blackB = b == 0 || b == 2;
    return blackA == blackB;
}

QList<qint64> LiveGeometry::suitOrder(const std::array<int, 4>& counts, std::optional<qint64> trumps) {
    const qint64 first = trumps && *trumps >= 0 && *trumps <= 3 ? *trumps : 0;
    QList<qint64> order;
    for (qint64 k = 0; k < 4; ++k) {
        // Wraps past diamonds: with clubs as trumps the order is clubs, diamonds, spades, hearts.
        const qint64 suit = (first + k) % 4;
        if (counts[size_t(suit)] > 0)
            order << suit;
    }
    // Of three suits two share a colour, so the odd one must go in the middle. This can displace
    // trumps: diamonds as trumps without hearts gives 3, 0, 2, then 0, 3, 2.
    if (order.size() == 3) {
        if (sameColour(order[0], order[1]))
            order.swapItemsAt(1, 2);
        else if (sameColour(order[1], order[2]))
            order.swapItemsAt(0, 1);
    }
    return order;
}

double LiveGeometry::rowWidth(double cornerWidth, qint64 count) {
    return cornerWidth + kCornerStep * cornerWidth * double(count - 1);
}

QList<QPointF> LiveGeometry::fanOrigins(qint64 seat, const QSizeF& cardSize, const QSizeF& maskFactor,
                                        const QList<qint64>& suits, const std::array<qint64, 4>& rowCounts,
                                        qint64 rows, double width) {
    QList<QPointF> out;
    const double w = cardSize.width();
    const double h = cardSize.height();
    const QSizeF view(w / maskFactor.width(), h / maskFactor.height());
    const double step = kCornerStep * w;
    const double box = fanBandHeight(seat, cardSize, rows);
    if (seat == 0 || seat == 2) {
        // Rounding down in y up terms leaves the flipped top less than one unit below the band's
        // top: a corner height of 100 and a view height of 250.5 give 0.5.
        const double y = std::floor(h - view.height());
        for (int i = 0; i < suits.size(); ++i)
            out << flipped(QRectF(QPointF(step * i, y), view), box).topLeft();
        return out;
    }
    if (seat != 1 && seat != 3)
        return out;
    // Flipped, the first row's top is 2 * h less the view's height, which is 0 when the height
    // factor is 0.5.
    double y = h * double(rows) - 2 * h;
    double x = 0;
    for (int i = 0; i < suits.size(); ++i) {
        const qint64 suit = suits.at(i);
        // A change of suit starts a row, so the views of one suit must be adjacent in the list.
        const bool newRow = i == 0 || suit != suits.at(i - 1);
        if (newRow) {
            if (i > 0)
                y -= h;
            // East's rows are aligned right, West's start at 0. The range check also guards the
            // index into rowCounts.
            x = seat == 1 && suit >= 0 && suit <= 3 ? width - rowWidth(w, rowCounts[size_t(suit)]) : 0;
        }
        out << flipped(QRectF(QPointF(x, y), view), box).topLeft();
        x += step;
    }
    return out;
}

double LiveGeometry::fanBandHeight(qint64 seat, const QSizeF& cardSize, qint64 rows) {
    return seat == 0 || seat == 2 ? cardSize.height() : cardSize.height() * double(rows);
}

QPolygonF LiveGeometry::bandPolygon(qint64 seat, const QSizeF& size) {
    const double w = size.width();
    const double h = size.height();
    QList<QPointF> up;
    switch (seat) {
    case 0:
        // The short edge is inset at each end by the band's thickness, giving 45 degree ends that
        // meet the neighbouring sides' slants.
        up = {{h, 0}, {w - h, 0}, {w, h}, {0, h}};
        break;
    case 1:
        up = {{w, 0}, {w, h}, {0, h - w}, {0, w}};
        break;
    case 2:
        up = {{0, 0}, {w, 0}, {w - h, h}, {h, h}};
        break;
    case 3:
        up = {{0, 0}, {w, w}, {w, h - w}, {0, h}};
        break;
    default:
        return {};
    }
    QPolygonF out;
    for (const QPointF& p : up)
        out << QPointF(p.x(), h - p.y());
    return out;
}

QList<int> LiveGeometry::bidRows(const QList<qint64>& seats, const std::array<qint64, 4>& playerOrder) {
    QList<int> rows;
    int r = 0;
    for (int i = 0; i < seats.size(); ++i) {
        rows << r;
        // With order 0, 1, 2, 3, the seats 3, 3, 0 get rows 0, 1, 1: the repeated bid leaves its
        // row open.
        if (seats.at(i) == playerOrder[3] && !(i > 0 && seats.at(i - 1) == playerOrder[3]))
            ++r;
    }
    return rows;
}

int LiveGeometry::bidColumn(qint64 seat, const std::array<qint64, 4>& playerOrder) {
    // The search order matters only when a seat appears twice: in 0, 1, 0, 3, seat 0 gets column
    // 2.
    for (int c : {2, 3, 0, 1})
        if (playerOrder[size_t(c)] == seat)
            return c;
    return -1;
}

double LiveGeometry::bidSide(double columnWidth, double radius) {
    return columnWidth - radius;
}

double LiveGeometry::bidTop(int row, double side, double radius, double pitch) {
    return row * pitch * side + 0.5 * radius;
}

} // namespace qv
