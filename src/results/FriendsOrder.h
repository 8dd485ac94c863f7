#pragma once

#include "records/PlayerSerieStatus.h"

#include <QList>

namespace qv {

// The order of the friends' series ranking: higher series first, then the ranked by rank, then the
// unranked by pseudo. A friend the server gave no status sorts as unranked in no series.
class FriendsOrder {
public:
    FriendsOrder() = delete;

    // The index in the series order, -1 for no or an unknown series; "NC" reads "SNC".
    static qint64 serieIndex(const PlayerSerieStatus& row);
    static qint64 rank(const PlayerSerieStatus& row);
    static bool lessThan(const PlayerSerieStatusPtr& a, const PlayerSerieStatusPtr& b);
    static void sort(QList<PlayerSerieStatusPtr>& rows);
};

} // namespace qv
