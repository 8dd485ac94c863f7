#pragma once

#include "records/QVTVDeal.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace qv {

// The sizes and places of the single-table view, in its own y-up space, as pure functions of the
// view's size: everything scales with the smaller side against a reference of 550 points.
class LiveTableSizes {
public:
    LiveTableSizes() = delete;

    struct Sizes {
        double cardScale = 0.45;
        int centerSide = 300;
        int bidSize = 40;
    };
    // Where a played card lies, with its turn in degrees (counter-clockwise).
    struct Target {
        QPointF centre;
        double angle = 0;
    };

    static Sizes compute(double width, double height);
    // Half the width, and 23 below half the height.
    static QPointF tableCenterPoint(double width, double height);
    // North, East, South, West (0-3); none for another seat.
    static std::optional<Target> tableTarget(int seat, const QPointF& centre, int centerSide);
    // The space between a seat's bid images: the image side, or less when they would leave the line.
    static double bidStep(double bidSize, double offset, double lineLength, qsizetype bidsOfSeat);
    // A team's running total: whole points, "-" below 0.
    static QString teamTotal(double total);
    // The trick counts beside South, declaring side first ("EW:5/9", "NS:3"); hidden without a
    // contract. A count the deal does not give is none: the field keeps its text.
    struct Counts {
        bool shown = false;
        std::optional<QString> declarer;
        std::optional<QString> other;
    };
    static Counts trickCounts(const QVTVDeal* deal);
    // By the deal's vulnerability letter; empty once play has begun.
    static QString vulnerabilityText(const std::optional<QString>& letter, bool playStarted);
};

} // namespace qv
