#include "ui/table/HandLayout.h"

#include "game/TableGeometry.h"
#include "model/QVBid.h"
#include "model/QVHelper.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Rounding as the layouts were tuned with: single precision, halves away from zero. Rounding
// in double moves some cards by a point.
float rnd(double x) {
    return std::roundf(float(x));
}

// A factor times the scale, formed in single precision.
double fmul(double factor, double scale) {
    return double(float(factor) * float(scale));
}

// What East's cards keep from the side bar beside the felt's right edge, and a pulled suit from
// both sides: a card's index is not lost under the bar.
constexpr double kFeltEdge = 4;
// What a viewed deal's hands keep free beside the table centre: the player's pill (30 high, 2 off
// the centre) above or below it, a few points at its sides for the contract.
constexpr double kViewerPill = 34;
constexpr double kViewerGap = 4;

// Board, card and table centre sizes as plain numbers. The board's origin is not carried over, so
// code that needs it reads in.board.x(). With y up, ty is the lower edge of the table centre and
// maxY() the upper one.
struct Frame {
    double W, H, CW, CH;
    double tx, ty, tw, th;
    double maxX() const { return tx + tw; }
    double maxY() const { return ty + th; }
};

Frame frameOf(const HandLayout::Input& in) {
    return {in.board.width(), in.board.height(), in.cardSize.width(),  in.cardSize.height(),
            in.tableRect.x(), in.tableRect.y(),  in.tableRect.width(), in.tableRect.height()};
}

// Guards the indexing of the four-element suit arrays: a negative colour cast to size_t would
// become a huge index.
bool isSuit(qint64 color) {
    return color >= 0 && color <= 3;
}

// A fully opaque, visible Place target. alphaAnimated stays false, so a layout that wants the
// opacity animated sets it on the returned value.
HandLayout::Target placed(QPointF centre, double w, double h, qreal angle, int tag) {
    HandLayout::Target t;
    t.kind = HandLayout::Target::Place;
    t.centre = centre;
    t.size = QSizeF(w, h);
    t.angle = angle;
    t.alpha = 1;
    t.tag = tag;
    t.show = true;
    return t;
}

// Where the side hands' lines stand in the play, for a whole hand: the inner edges of West's and
// East's, and the height they span.
struct SideLines {
    double west, east, bottom, top;
};

SideLines sideLines(const HandLayout::Input& in, const Frame& f) {
    const double side = rnd(fmul(0.5, in.scale) * f.CW);
    const double sideH = rnd(f.CH * side / f.CW);
    const double d = rnd(100 * in.scale + 10);
    const double line = std::max(double(rnd(0.15 * side)), double(rnd(0.2 * side))) * 12 + side;
    const double middle = f.ty + f.th / 2;
    return {std::max(f.tx - d, sideH), std::min(f.W - kFeltEdge - sideH, f.maxX() + d), middle - line / 2,
            middle + line / 2};
}

// The centre of a frame whose origin is rounded per component.
QPointF roundedFrameCentre(double cx, double cy, double w, double h) {
    // Rounds the lower left corner, not the centre, so an odd width still starts on a whole point:
    // cx 100.3 with w 53 gives 73.8, rounded to 74, and a centre of 100.5.
    return {rnd(cx - w / 2) + w / 2, rnd(cy - h / 2) + h / 2};
}

} // namespace

// Rotates the natural order so that the contract's suit comes first and the others follow
// cyclically: a first suit of 2 gives 2, 3, 0, 1. Without a contract, or with a contract colour
// outside 0..3, the rotation is skipped.
std::array<qint64, 4> HandLayout::suitOrder(qint64 type, const std::optional<Contract>& contract,
                                            qint64 position, bool naturalWindow) {
    std::array<qint64, 4> order{0, 1, 2, 3};
    if (type == 1 && naturalWindow)
        return order;
    if (contract && contract->color() >= 0 && contract->color() <= 3) {
        const qint64 first = QVBid::bidColorToCardColor(contract->color());
        for (qint64 i = 0; i < 4; ++i)
            order[size_t(i)] = (first + i) % 4;
    }
    // The side hands in line run from the top down, so reversing puts the contract's suit at the
    // lower end: 2, 3, 0, 1 becomes 1, 0, 3, 2. This also reverses the natural order when the
    // contract has no suit.
    if (type == 6 && contract && contract->declarant() == 1 && (position == 1 || position == 3))
        std::reverse(order.begin(), order.end());
    return order;
}

// Types 2..5 become suits 0..3. An unknown type returns a default Result, whose laid is false, so
// the hand stays as it is.
HandLayout::Result HandLayout::gameTable(qint64 type, const Input& in) {
    switch (type) {
    case 0:
        return suitColumns(in);
    case 1:
        return fan(in);
    case 2:
    case 3:
    case 4:
    case 5:
        return suitZoom(type - 2, in);
    case 6:
        return inLine(in);
    default:
        return {};
    }
}

HandLayout::Result HandLayout::inLine(const Input& in) {
    Result r;
    r.laid = true;
    r.resort = true;
    const Frame f = frameOf(in);
    const qsizetype n = in.cards.size();
    const qint64 pos = in.position;
    const bool large = in.southInLine && (pos == 0 || pos == 2) && in.cardsVisible;
    const double k = in.isViewer ? 0.55 : large ? 0.7 : 0.5;
    // During the auction a hand stands beyond its seat's row of calls.
    const double d = in.isBids ? std::ceil(TableGeometry::callRowDepth(float(in.playedBidSize)))
                               : rnd(100 * in.scale + 10);
    double w = rnd(fmul(k, in.scale) * f.CW);
    double h = rnd(f.CH * w / f.CW);
    // During the auction a hand stands beyond the calls; on a narrow or low felt it is made
    // smaller rather than cut by the edge.
    if (in.isBids && pos != 2) {
        const double room = pos == 1   ? in.board.x() + f.W - f.maxX() - d
                            : pos == 3 ? f.tx - in.board.x() - d
                                       : f.H - f.maxY() - d;
        if (room > 0 && h > room) {
            // Even, and a point short: the frame centres are rounded.
            h = 2 * std::floor((room - 1) / 2);
            w = std::floor(h * f.CW / f.CH);
        }
    }
    // The user's large line in the play lies between the felt's edge and what stands round the
    // table centre: the side hands' rows or dummy's columns, the contract and the counters on the
    // centre's edge. On a low felt its cards get smaller, down to an ordinary line's.
    if (large && !in.isBids) {
        const double side = rnd(fmul(0.5, in.scale) * f.CW);
        const double row = rnd(0.2 * side) * 12 + side;
        const double columns = 4 * (rnd(fmul(0.45, in.scale) * f.CW) + 5);
        const double reach = std::max(row, columns) / 2, middle = f.ty + f.th / 2;
        const double room =
            (pos == 2 ? std::min(f.ty, middle - reach) : f.H - std::max(f.maxY(), middle + reach)) - 2;
        const double least = rnd(f.CH * rnd(fmul(0.5, in.scale) * f.CW) / f.CW);
        if (h > room) {
            h = std::max(least, std::floor(room));
            w = std::floor(h * f.CW / f.CH);
        }
    }
    // A viewed deal's hands end before the player's pill above or below the table centre and the
    // contract on its edge; a small felt makes their cards smaller rather than cover them.
    if (in.isViewer && !in.isBids) {
        const double room = pos == 0   ? f.H - f.maxY() - kViewerPill
                            : pos == 1 ? in.board.x() + f.W - kFeltEdge - f.maxX() - kViewerGap
                            : pos == 2 ? f.ty - kViewerPill
                                       : f.tx - in.board.x() - kViewerGap;
        if (room > 0 && h > room) {
            h = 2 * std::floor((room - 1) / 2);
            w = std::floor(h * f.CW / f.CH);
        }
    }
    const double m = large ? rnd(0.25 * w) : rnd(0.2 * w);
    const double L = n == 1 ? w : std::max(double(rnd(0.15 * w)), m) * double(n - 1) + w;
    const double step = n < 2 ? 0 : std::max(double(rnd((L - w) / double(n - 1))), m);

    double x = 0, y = 0, dx = 0, dy = 0, angle = 0;
    bool offset = true;
    switch (pos) {
    case 0:
    case 2: {
        x = rnd(f.W / 2) - rnd(L / 2) + rnd(w / 2);
        if (pos == 0) {
            y = f.maxY() + d + rnd(h / 2);
            if (!in.isBids)
                y = std::min(f.H - rnd(h / 2), y);
        } else {
            const double e = in.southInLine ? h / 2 : h;
            y = f.ty - d - e;
            if (!in.isBids)
                y = std::max(y, double(rnd(h / 2)));
        }
        dx = step;
        offset = false;
        break;
    }
    case 1:
    case 3:
        if (pos == 1) {
            x = f.maxX() + rnd(h / 2) + d;
            if (!in.isBids)
                x = std::min(in.board.x() + f.W - kFeltEdge - rnd(h / 2), x);
            angle = -90;
        } else {
            x = f.tx - d - rnd(h / 2);
            if (!in.isBids)
                x = std::max(x, double(rnd(h / 2)));
            angle = 90;
        }
        y = rnd(f.th / 2) + f.ty + rnd(L / 2) - rnd(w / 2);
        dy = -step;
        break;
    default:
        break;
    }
    const double ox = offset ? in.offset.width() : 0, oy = offset ? in.offset.height() : 0;

    r.cards.resize(n);
    for (Target& t : r.cards) {
        t.upright = true;
        t.resized = true;
        t.size = QSizeF(w, h);
    }
    const int base = tagBase(pos);
    int i = 0;
    for (qint64 suit : in.suitOrder) {
        if (!isSuit(suit) || in.seatSuitCounts[size_t(suit)] <= 0)
            continue;
        for (qsizetype j = 0; j < n; ++j) {
            const Card& card = in.cards[size_t(j)];
            if (card.waiting || card.color != suit)
                continue;
            const double cx = x + i * dx + ox, cy = y + i * dy + oy;
            r.cards[j] = placed(roundedFrameCentre(cx, cy, w, h), w, h, angle, base + i);
            ++i;
        }
    }
    return r;
}

HandLayout::Result HandLayout::suitColumns(const Input& in) {
    Result r;
    r.laid = true;
    r.resort = true;
    const Frame f = frameOf(in);
    const qsizetype n = in.cards.size();
    const qint64 pos = in.position;
    std::array<qint64, 4> views{};
    for (const Card& card : in.cards)
        if (isSuit(card.color))
            ++views[size_t(card.color)];
    const double lmax = double(*std::max_element(views.begin(), views.end()));
    const double s0 = double(in.seatColorCount);
    double w = rnd(fmul(0.45, in.scale) * f.CW);
    double h = rnd(w * f.CH / f.CW);
    const bool longSuit =
        std::any_of(in.seatSuitCounts.begin(), in.seatSuitCounts.end(), [](qint64 c) { return c > 5; });
    double v = rnd((longSuit ? 0.15 : 0.23) * h);
    // Above or below the table centre the block stays between the side hands' lines where it
    // reaches down or up beside them: its cards get narrower.
    if ((pos == 0 || pos == 2) && s0 > 0) {
        const SideLines sides = sideLines(in, f);
        const double colH = (lmax - 1) * v + h;
        const double reach = pos == 0 ? (f.H > 800 ? f.maxY() : std::max(f.maxY(), f.H - colH))
                                      : (f.H > 800 ? f.ty : std::min(f.ty, colH));
        const bool beside = pos == 0 ? reach < sides.top : reach > sides.bottom;
        const double across = rnd(f.W / 2);
        const double half = (w + 5) * s0 / 2;
        if (beside && (across - half < sides.west || across + half > sides.east)) {
            w = std::max(1.0,
                         std::floor((std::min(across - sides.west, sides.east - across) * 2 - 2) / s0) - 5);
            h = rnd(w * f.CH / f.CW);
            v = rnd((longSuit ? 0.15 : 0.23) * h);
        }
    }
    // The columns end before the table centre, where the trick lies and the seats are named: on a
    // low felt the cards close up, down to a step that still shows each index, then get smaller.
    const double room = (pos == 0   ? f.H - f.maxY()
                         : pos == 1 ? f.W - f.maxX()
                         : pos == 2 ? f.ty
                                    : f.tx) -
                        1 - (pos == 1 ? kFeltEdge : 0);
    if (lmax > 1 && room > 0 && (lmax - 1) * v + h > room) {
        const double least = 0.15;
        if ((lmax - 1) * std::floor(least * h) + h > room) {
            w = std::max(1.0, std::floor(room / (1 + least * (lmax - 1)) * f.CW / f.CH));
            h = std::floor(w * f.CH / f.CW);
        }
        v = std::max(0.0, std::floor((room - h) / (lmax - 1)));
    }
    const double pitch = w + 5;
    const double colW = pitch * s0;
    const double colH = (lmax - 1) * v + h;
    const double cx = rnd(f.W / 2), cy = rnd(f.H / 2);

    double x = 0, y = 0, angle = 0;
    QPointF down, across; // within a column; from column to column
    switch (pos) {
    case 0:
    case 2: {
        x = cx - rnd(colW / 2) + rnd(w / 2);
        double top;
        if (pos == 0)
            top = f.H > 800 ? f.maxY() + 2 * rnd(colH / 2) : f.H;
        else
            top = f.H > 800 ? f.ty : 2 * rnd(colH / 2);
        y = top - rnd(h / 2);
        down = {0, -v};
        across = {pitch, 0};
        break;
    }
    case 1: {
        const double outer =
            f.W > 800 ? f.maxX() + 2 * rnd(colH / 2) : rnd(f.W - kFeltEdge - colH / 2) + rnd(colH / 2);
        x = outer - rnd(h / 2);
        y = cy + rnd(colW / 2) - rnd(w / 2);
        down = {-v, 0};
        across = {0, -pitch};
        angle = -90;
        break;
    }
    case 3: {
        const double x0 = f.W > 800 ? f.tx - 2 * rnd(colH / 2) : 0;
        x = x0 + rnd(h / 2);
        y = cy - rnd(colW / 2) + rnd(w / 2);
        down = {v, 0};
        across = {0, pitch};
        angle = 90;
        break;
    }
    default:
        break;
    }

    r.cards.resize(n);
    const int base = tagBase(pos);
    int i = 0;
    int column = 0;
    for (qint64 suit : in.suitOrder) {
        if (!isSuit(suit) || in.seatSuitCounts[size_t(suit)] <= 0 || n == 0)
            continue;
        int k = 0;
        for (qsizetype j = 0; j < n; ++j) {
            const Card& card = in.cards[size_t(j)];
            if (card.waiting)
                continue;
            r.cards[j].show = true;
            if (card.color != suit)
                continue;
            const double ccx = rnd(x + column * across.x() + k * down.x());
            const double ccy = rnd(y + column * across.y() + k * down.y());
            Target t = placed(roundedFrameCentre(ccx, ccy, w, h), w, h, angle, base + i);
            t.alphaAnimated = true;
            r.cards[j] = t;
            ++i;
            ++k;
        }
        ++column;
    }

    double fy = 0;
    if (pos == 0)
        fy = y - colH + h / 2;
    else if (pos == 2)
        fy = y - h / 2;
    r.focus = QRectF(x - w / 2 - 2.5, fy, colW, colH);
    return r;
}

// Sets the cards on an arc, evenly spread about the vertical. Thirteen cards are 8.5 degrees
// apart: the first leans 51 degrees to the left, the last 51 to the right. Fewer cards get a wider
// angle so that the fan does not become too narrow.
HandLayout::Result HandLayout::fan(const Input& in) {
    Result r;
    r.laid = true;
    r.resort = true;
    const Frame f = frameOf(in);
    const qsizetype n = in.cards.size();
    const double alpha = n < 6 ? 17 : n < 10 ? 12.75 : 8.5;
    const double a0 = -double(n - 1) * alpha / 2;
    const double r0 = double(n - 1) * alpha / 2;
    // Measured where the table centre is placed above it.
    const TableGeometry::Fan measures = TableGeometry::fan(in.scale, in.cardSize);
    const double w = measures.w, h = measures.h, R = measures.radius;
    const double x0 = rnd(f.W / 2), y0 = measures.y0;
    // The position on the arc uses whole degrees, the fraction being cut off: the second of 13
    // cards is at 132, not 132.5. The card's own rotation keeps the fraction.
    auto radians = [&](double index) {
        return double(QVHelper::degreeToRadian(qint32(90 - (a0 + index * alpha))));
    };

    r.cards.resize(n);
    for (Target& t : r.cards) {
        t.resized = true;
        t.size = QSizeF(w, h);
    }
    const int base = tagBase(in.position);
    int i = 0;
    for (qint64 suit : in.suitOrder) {
        if (!isSuit(suit) || in.seatSuitCounts[size_t(suit)] <= 0)
            continue;
        for (qsizetype j = 0; j < n; ++j) {
            const Card& card = in.cards[size_t(j)];
            if (card.waiting || card.color != suit)
                continue;
            const double theta = radians(i);
            const QPointF centre(rnd(x0 + R * std::cos(theta) - w / 2) + w / 2,
                                 rnd(y0 + R * std::sin(theta) - h / 2) + h / 2);
            Target t = placed(centre, w, h, r0 - i * alpha, base + i);
            t.alphaAnimated = true;
            r.cards[j] = t;
            ++i;
        }
    }
    // n / 2 is an integer division that picks the middle card, index 6 of 13, which stands at 90
    // degrees. F becomes the width of the focus frame, centred on x0.
    const double F = 2 * h + y0 + R * std::sin(radians(double(n / 2)));
    r.focus = QRectF(x0 - F / 2, 0, F, h);
    return r;
}

HandLayout::Result HandLayout::suitZoom(qint64 suit, const Input& in) {
    Result r;
    r.laid = true;
    const Frame f = frameOf(in);
    const qsizetype n = in.cards.size();
    qint64 nz = 0;
    for (const Card& card : in.cards)
        nz += card.color == suit ? 1 : 0;
    double w = rnd(fmul(0.6, in.scale) * f.CW);
    double h = rnd(f.CH * w / f.CW);
    const double g = nz == 0 || nz > 13 ? 5 : 4;
    const auto rowWidth = [&](double k) { return w * k + (k - 1) * g; };
    // The user's pulled suit in the play stays under the side hands' lowest columns where it
    // reaches out beyond the table centre below them, down to the size of dummy's cards.
    if (in.position == 2 && !in.isBids && nz > 0) {
        const double pitch = rnd(fmul(0.45, in.scale) * f.CW) + 5;
        const double reach = rnd(f.H / 2) - 2 * pitch - 2;
        const double least = std::floor(f.CH * (pitch - 5) / f.CW);
        const double xl = (f.W - rowWidth(double(std::min<qint64>(nz, 13)))) / 2;
        if (h > reach && (xl < f.tx || f.W - xl > f.maxX())) {
            h = std::max(least, reach);
            w = std::floor(h * f.CW / f.CH);
        }
    }
    // A row that would run off the felt's sides gets a little smaller cards rather than wrap.
    const double usable = f.W - 2 * kFeltEdge;
    if (nz > 1 && rowWidth(double(nz)) > usable) {
        const double fit = std::floor((usable - double(nz - 1) * g) / double(nz));
        if (fit >= 0.85 * w) {
            w = fit;
            h = std::floor(f.CH * w / f.CW);
        }
    }
    qint64 across =
        w > 0 ? std::max<qint64>(1, qint64(std::min(std::floor((usable + g) / (w + g)), 1e9))) : 1;
    // Dummy's suit in the play hangs from the top edge. Wrapped, its second row would cover the table
    // centre, its names and the side hands; reaching down beside the side hands' lines, it would
    // cover them. It keeps to one row above those lines, its cards overlapping where they do not fit
    // side by side.
    double step = w + g;
    if (in.position != 2 && !in.isBids && nz > 0) {
        const SideLines sides = sideLines(in, f);
        const double rows = std::ceil(double(nz) / double(across));
        const double span = rowWidth(double(std::min(nz, across)));
        const QRectF block((f.W - span) / 2, f.H - rows * (h + 2), span, rows * (h + 2));
        const bool wraps = nz > across && block.intersects(in.tableRect);
        const bool low = in.position == 0 && f.H - h < sides.top;
        const bool beside = low && ((f.W - span) / 2 < sides.west || (f.W + span) / 2 > sides.east);
        if (wraps || beside) {
            if (low) {
                const double least = rnd(fmul(0.45, in.scale) * f.CW);
                h = std::max(std::floor(least * f.CH / f.CW), std::floor(f.H - sides.top) - 1);
                w = std::floor(h * f.CW / f.CH);
            }
            across = nz;
            step = nz > 1 ? std::min(w + g, std::floor((usable - w) / double(nz - 1))) : w + g;
        }
    }
    // The user's long suit likewise: wrapped, its second row would cover the trick in the table
    // centre above it.
    if (in.position == 2 && !in.isBids && nz > across) {
        const double rows = std::ceil(double(nz) / double(across));
        const double span = rowWidth(double(across));
        if (QRectF((f.W - span) / 2, 0, span, rows * (h + 2)).intersects(in.tableRect)) {
            across = nz;
            step = std::min(w + g, std::floor((usable - w) / double(nz - 1)));
        }
    }
    const qint64 perRow = std::min(nz, across);
    const double rowSpan = w + double(perRow - 1) * step;
    const double xl = (f.W - rowSpan) / 2;

    r.cards.resize(n);
    qint64 j = 0;
    for (qsizetype v = 0; v < n; ++v) {
        Target& t = r.cards[v];
        const Card& card = in.cards[size_t(v)];
        if (card.waiting) {
            t.resized = true;
            t.size = QSizeF(w, h);
            continue;
        }
        t.show = true;
        t.alphaAnimated = true;
        if (card.color != suit) {
            t.kind = Target::Fade;
            t.alpha = 0;
            continue;
        }
        const double row = double(j / perRow), column = double(j % perRow);
        const double x = xl + column * step + w / 2;
        const double y = in.position == 2 ? row * (h + 2) + h / 2 : f.H - row * (h + 2) - h / 2;
        t.kind = Target::Place;
        t.centre = QPointF(x, y);
        t.size = QSizeF(w, h);
        ++j;
    }
    const double F = 2 + h + (nz > perRow ? h : 0);
    const double width = rowSpan;
    r.focus = QRectF(xl, in.position == 2 ? 0 : f.H - F, width, F);
    return r;
}

// One row per hand in the order the cards come in, without grouping by suit, skipping waiting
// cards or holding the row inside the board. Highlighted cards are pushed towards the table centre
// by a fifth of their height.
HandLayout::Result HandLayout::lesson(const Input& in, double distance) {
    Result r;
    r.laid = true;
    const Frame f = frameOf(in);
    const qsizetype n = in.cards.size();
    const double w = rnd(f.CW * in.scale / 2), h = rnd(f.CH * in.scale / 2);
    const double m = std::floor(0.22f * float(w));
    const double L = n == 1 ? w : rnd(std::max(0.15 * w, m) * double(n - 1) + w);
    const double step = n < 2 ? 0 : std::max(double(rnd((L - w) / double(n - 1))), m);
    const double e = h / 5;
    const double cx = rnd(f.W / 2), my = rnd(f.ty + f.th / 2);

    double x = 0, y = 0, dx = 0, dy = 0, angle = 0;
    QPointF lift;
    switch (in.position) {
    case 0:
        x = rnd(cx - L / 2 + w / 2);
        y = rnd(f.maxY() + h / 2 + distance);
        dx = step;
        lift = {0, -e};
        break;
    case 2:
        x = rnd(cx - L / 2 + w / 2);
        y = rnd(f.ty - distance - h / 2);
        dx = step;
        lift = {0, e};
        break;
    case 1:
        // Two thirds of the height instead of half: the side hands stand a sixth of a card further
        // from the table centre than the top and bottom ones.
        x = rnd(f.maxX() + distance + 2 * h / 3);
        y = rnd(L / 2 + my - w / 2);
        dy = -step;
        angle = -90;
        lift = {-e, 0};
        break;
    case 3:
        x = rnd(f.tx - 2 * h / 3 - distance);
        y = rnd(L / 2 + my - w / 2);
        dy = -step;
        angle = 90;
        lift = {e, 0};
        break;
    default:
        break;
    }

    r.cards.resize(n);
    const int base = tagBase(in.position);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF up = in.cards[size_t(i)].highlighted ? lift : QPointF();
        const double cx2 = rnd(x + double(i) * dx + up.x()), cy2 = rnd(y + double(i) * dy + up.y());
        r.cards[i] = placed(roundedFrameCentre(cx2, cy2, w, h), w, h, angle, base + int(i));
    }
    return r;
}

HandLayout::Result HandLayout::comment(const Input& in) {
    Result r;
    r.laid = true;
    r.resort = true;
    const Frame f = frameOf(in);
    const qsizetype n = in.cards.size();
    const qint64 pos = in.position;
    const bool side = pos == 1 || pos == 3;
    // Along the row every card, turned or not, shows its width; across it, its height, which the
    // box must hold.
    const double A = side ? f.H : f.W, across = side ? f.W : f.H;
    // Each covered card shows a fifth of its width and the last one all of it, so 13 cards span
    // 3.4 widths. A box 340 long gives cards 100 wide, a step of 20 and a first centre at 50,
    // filling the box exactly.
    double w = rnd(A / (double(n - 1) * 0.2 + 1));
    double h = rnd(w / f.CW * f.CH);
    if (h > across) {
        h = across;
        w = std::floor(h / f.CH * f.CW);
    }
    // A covered card shows no more than the fifth of its width that holds its index (any more cuts
    // through its pips), and the row stays inside the box.
    const double step = n < 2 ? 0 : std::floor(std::min((A - w) / double(n - 1), double(0.2f * float(w))));
    const double first = rnd((A - double(n - 1) * step) / 2);

    double x = 0, y = 0, dx = 0, dy = 0, angle = 0;
    // Top and bottom hands both lie against the box's upper edge. The right hand lies at the left
    // edge and the left hand at the right edge, turned the opposite way from the table layouts.
    if (pos == 0 || pos == 2) {
        dx = step;
        x = first;
        y = rnd(f.H - h / 2);
    } else if (side) {
        dy = step;
        x = pos == 1 ? rnd(h / 2) : rnd(f.W - h / 2);
        y = first;
        angle = pos == 1 ? 90 : -90;
    }

    r.cards.resize(n);
    const int base = tagBase(pos);
    const double hw = rnd(w / 2), hh = rnd(h / 2);
    int i = 0;
    for (qsizetype j = 0; j < n; ++j) {
        if (in.cards[size_t(j)].waiting) {
            r.cards[j].upright = true;
            continue;
        }
        const double cx = rnd(x + i * dx), cy = rnd(y + i * dy);
        // hw and hh are rounded halves, so the card's corner falls on a whole point also when its
        // width or height is odd.
        r.cards[j] = placed(QPointF(cx - hw + w / 2, cy - hh + h / 2), w, h, angle, base + i);
        ++i;
    }
    return r;
}

} // namespace qv
