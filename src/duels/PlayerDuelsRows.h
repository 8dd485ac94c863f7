#pragma once

#include <QString>
#include <QtGlobal>

namespace qv {

// The rows of a player's duels list: a totals row before the opponents, none without opponents.
class PlayerDuelsRows {
public:
    PlayerDuelsRows() = delete;

    static constexpr qint64 kPageSize = 50;

    static int rowCount(qsizetype opponents) { return opponents > 0 ? int(opponents) + 1 : 0; }
    // Row r >= 1 shows opponent r - 1; the totals row has none.
    static qsizetype opponentIndex(int row) { return row - 1; }
    // The player's totals, grouped by the locale.
    static QString total(qint64 value);
    // An opponent's count, digits only.
    static QString count(quint64 value);
};

} // namespace qv
