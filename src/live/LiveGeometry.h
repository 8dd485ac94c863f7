#pragma once

#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

namespace qv {

// Sizes and places of the live views, as pure functions of the sizes they are given. The rules are
// stated with y growing upwards; every result here is already in widget terms (y down), converted
// once by flipped().
class LiveGeometry {
public:
    LiveGeometry() = delete;

    // A rectangle given with y up inside a box of that height, with y down.
    static QRectF flipped(const QRectF& yUp, double boxHeight);

    // --- Card symbols ---
    struct BigSymbolFrames {
        QRectF topSymbol;
        QRectF topLabel;
        QRectF bottomSymbol;
        QRectF bottomLabel;
    };
    static BigSymbolFrames bigSymbolFrames(const QSizeF& size);
    // The part of a big symbol left visible by a mask of those fractions: its top-left corner.
    static QRectF maskRect(const QSizeF& size, double widthFraction, double heightFraction);
    // The small symbol's text size follows its width.
    static float smallSymbolFontSize(double width);
    // The big symbol's rank size: its label height less one, smaller for the two-character ten;
    // none when the label is too low to hold a font.
    static std::optional<float> bigSymbolFontSize(double labelHeight, bool ten);

    // --- Hand views ---
    // The diagram's base text size from the table centre's width; suit lines are 4 larger.
    static float diagramFontSize(double centreWidth);
    struct FanSizes {
        float fontSize = 0;
        QSizeF cardSize; // the visible corner
        QSizeF viewSize; // the whole card view behind it
    };
    static FanSizes fanSizes(double centreWidth, const QSizeF& maskFactor);
    // Suits (0 spades, 1 hearts, 2 clubs, 3 diamonds) in the order a fan shows them: trumps first
    // when there are any, else spades, hearts, clubs, diamonds; only suits present; with three
    // suits, swapped so that colours alternate.
    static QList<qint64> suitOrder(const std::array<int, 4>& counts, std::optional<qint64> trumps);
    static bool sameColour(qint64 a, qint64 b);
    // The width the corners need: a row of `count` corners, each 0.75 of a corner after the first.
    static double rowWidth(double cornerWidth, qint64 count);
    // Origins of the card views of one fan, in display order. suits: the suit of each view;
    // rowCounts: for East, the corners of each suit's row; rows: the number of suit rows; width:
    // the width East's rows end at. The views are maskFactor times larger than the corners.
    static QList<QPointF> fanOrigins(qint64 seat, const QSizeF& cardSize, const QSizeF& maskFactor,
                                     const QList<qint64>& suits, const std::array<qint64, 4>& rowCounts,
                                     qint64 rows, double width);
    // The height of the band the corners fill (y down from the top of the cards view).
    static double fanBandHeight(qint64 seat, const QSizeF& cardSize, qint64 rows);

    // --- Vulnerability band ---
    // The trapezoid of a side's band, its long edge outside; empty for a seat outside 0..3.
    static QPolygonF bandPolygon(qint64 seat, const QSizeF& size);

    // --- Bidding grid ---
    // Row of each bid: a bid of the rightmost column's seat ends its row, unless the bid before
    // it was of that same seat.
    static QList<int> bidRows(const QList<qint64>& seats, const std::array<qint64, 4>& playerOrder);
    // Column of a seat, looked for in the order 2, 3, 0, 1; -1 when none shows it.
    static int bidColumn(qint64 seat, const std::array<qint64, 4>& playerOrder);
    // Side of a bid view from the width of its column.
    static double bidSide(double columnWidth, double radius);
    // Rows overlap by default, each over the lower third of the one above.
    static constexpr double kBidRowPitch = 0.66;
    // Distance of a row's top below the content's top; pitch: of a row, as a share of a bid's side.
    static double bidTop(int row, double side, double radius, double pitch = kBidRowPitch);
};

} // namespace qv
