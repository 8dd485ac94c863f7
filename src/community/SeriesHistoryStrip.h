#pragma once

#include "community/QVXSeriesHistoryItemData.h"

#include <QList>
#include <QString>

namespace qv {

// A series history text ("S03-2;S02-5") as a strip read left to right: series badges, count labels
// and trend arrows, each at its leading x and its offset from the strip's centre line (y down).
class SeriesHistoryStrip {
public:
    SeriesHistoryStrip() = delete;

    static constexpr int kBadgeSide = 50;
    static constexpr int kCountWidth = 50;
    static constexpr int kArrowWidth = 25;
    // The up and down arrows sit this far below the centre line.
    static constexpr int kSlantedArrowDrop = 4;

    // Series and trend items alternating. An entry without "-" has no count piece and is left out,
    // so that a final ";" adds nothing.
    static QList<QVXSeriesHistoryItemData> parse(const QString& history);

    struct Piece {
        enum class Kind { badge, count, arrow };
        Kind kind = Kind::badge;
        int x = 0;
        int width = 0;
        int centreOffset = 0;
        // The series code of a badge, the text of a count or an arrow.
        QString text;
        bool operator==(const Piece&) const = default;
    };
    struct Layout {
        QList<Piece> pieces;
        int width = 0;
    };
    static Layout layout(const QList<QVXSeriesHistoryItemData>& items);
    static QString arrowFor(int trend);
};

} // namespace qv
